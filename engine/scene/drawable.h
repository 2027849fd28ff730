#pragma once
// Anything that draws itself without being a MeshRenderer (the planet's hull, many chunks at once).
namespace velmora {

class SceneRenderer;

class Drawable {
  public:
    virtual ~Drawable() = default;
    virtual void SubmitTo(SceneRenderer& renderer) = 0;
};

}  // namespace velmora
