#pragma once
// Draws the shown scene through the render server each frame: the main camera's view of every
// shown mesh, line, trail and particle effect, the sky, then the screen overlay. Assets are
// uploaded on first use and re-sent only when their version changes; painted textures send only
// the rectangles painted since the last frame.
#include <functional>
#include <vector>

#include "engine/render/renderer.h"

namespace velmora {

class World;
class Material;
class Texture;
class Mesh;
class Camera;
class Component;

class SceneRenderer {
  public:
    SceneRenderer(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {}
    void Render();
    // Draws what the camera sees into the render target, covering all of it; the screen overlay
    // is the window's and is left out.
    void RenderTo(const Camera& camera, RenderTargetId target);
    [[nodiscard]] Renderer& renderer() { return renderer_; }
    // The camera the 3D scene is drawn through this frame (the shown camera of lowest depth that
    // clears the screen), or null.
    [[nodiscard]] Camera* MainCamera() const;
    // The render-side view of a camera component at the current screen size.
    [[nodiscard]] RenderCamera ViewOf(const Camera& camera) const;

    // While a frame is being made: the view it is drawn through, and whether its camera shows a
    // component's layer.
    [[nodiscard]] const RenderCamera& FrameCamera() const { return frameCamera_; }
    [[nodiscard]] bool Shows(const Component& c) const;

    MaterialId Upload(const Material& m);
    TextureId Upload(const Texture& t);
    MeshId Upload(const Mesh& m);
    // Submits more screen items after the scene's own overlay each frame (the UI layers).
    void AddOverlay(std::function<void()> submit) { overlays_.push_back(std::move(submit)); }

  private:
    void RenderFrame(const Camera* camera, RenderTargetId target);
    World& world_;
    Renderer& renderer_;
    std::vector<std::function<void()>> overlays_;
    RenderCamera frameCamera_;
    std::uint32_t frameMask_ = ~0u;
};

}  // namespace velmora
