/*
 * Stands in for a drawing renderer by answering each device hook with a fixed result. Creation
 * hooks report success, update and destroy hooks do nothing, and texture and target reads return
 * an empty Image. OnReadPixels alone builds a picture, from the last frame's description.
 */
#pragma once
// The renderer of headless runs: all the bookkeeping of ids and properties, no drawing.
#include "engine/render/renderer.h"

namespace velmora {

class NullRenderer final : public Renderer {
  public:
    NullRenderer() = default;
    // Cleans up here because, once the base destructor runs, virtual calls no longer reach these
    // overrides.
    ~NullRenderer() override;
    [[nodiscard]] bool IsNull() const override { return true; }

  protected:
    bool OnCreateMesh(MeshId, const MeshData&) override { return true; }
    bool OnUpdateMesh(MeshId, const MeshData&) override { return true; }
    void OnDestroyMesh(MeshId) override {}
    bool OnCreateTexture(TextureId, const TextureDesc&, const std::uint8_t*) override { return true; }
    void OnUpdateTextureRect(TextureId, int, int, int, int, const std::uint8_t*, int) override {}
    void OnSetTextureSampling(TextureId, const TextureDesc&) override {}
    void OnDestroyTexture(TextureId) override {}
    Image OnReadTexture(TextureId) override { return {}; }
    bool OnCreateRenderTarget(RenderTargetId, TextureId, int, int) override { return true; }
    void OnDestroyRenderTarget(RenderTargetId) override {}
    Image OnReadRenderTarget(RenderTargetId) override { return {}; }
    void OnRenderFrame(const FramePacket&) override {}
    Image OnReadPixels(const FrameDesc& lastFrame) override;
};

}  // namespace velmora
