#pragma once
// The render server. Scene code owns nothing graphical: it creates meshes, textures, materials and
// render targets here, keeps their ids, and each frame submits what to draw. Two backends share this
// bookkeeping, so ids behave identically with or without a GPU: GlRenderer (OpenGL 3.3 core) and
// NullRenderer (headless runs and tests; draws nothing).
//
// Per frame: BeginFrame, any number of Submit calls, EndFrame. Draw order: opaque meshes front to
// back, then the sky, then transparent meshes, lines and alpha particles back to front, then additive
// ones back to front, then screen quads and text in submission order.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/slot_pool.h"
#include "engine/render/camera.h"
#include "engine/render/frame.h"
#include "engine/render/gl_surface.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_types.h"

namespace velmora {

class Log;
struct FramePacket;

struct MeshInfo {
    std::size_t vertexCount = 0;
    std::size_t triangleCount = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

class Renderer {
  public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    [[nodiscard]] virtual bool IsNull() const = 0;
    // Where the renderer and its backend report faults (a failed check, text that cannot be
    // drawn): the world's log in the game. With none (the default) they go to standard error. The
    // log must outlive the renderer or be unset first.
    void SetLog(Log* log) { log_ = log; }

    // Meshes. Updating in place keeps the id (the voxel hull rewrites its chunks often).
    [[nodiscard]] Result<MeshId> CreateMesh(const MeshData& data);
    [[nodiscard]] bool UpdateMesh(MeshId id, const MeshData& data);
    bool DestroyMesh(MeshId id);
    [[nodiscard]] bool IsAlive(MeshId id) const { return meshes_.Contains(id); }
    [[nodiscard]] const MeshInfo* GetMeshInfo(MeshId id) const { return meshes_.Get(id); }

    // Textures: RGBA8, row 0 is the image's top row. Empty pixels make a transparent black texture.
    [[nodiscard]] Result<TextureId> CreateTexture(const TextureDesc& desc,
                                                  std::span<const std::uint8_t> rgba = {});
    // A PNG file (any channel count, expanded to RGBA); the desc's size is taken from the file.
    [[nodiscard]] Result<TextureId> LoadTexture(const std::string& pngPath, TextureDesc sampling = {});
    // Replaces columns [x, x + w) of rows [y, y + h). The pixels start at texel (x, y) of the source;
    // sourceRowPixels is the source image's row length when the rows are not packed (0: packed, w).
    [[nodiscard]] bool UpdateTextureRect(TextureId id, int x, int y, int w, int h,
                                         std::span<const std::uint8_t> pixels, int sourceRowPixels = 0);
    bool SetTextureSampling(TextureId id, TextureFilter filter, TextureWrap wrapU, TextureWrap wrapV);
    [[nodiscard]] bool IsAlive(TextureId id) const { return textures_.Contains(id); }
    [[nodiscard]] glm::ivec2 TextureSize(TextureId id) const;
    // The texture's pixels, top row first (empty from the null renderer, which keeps no pixels).
    [[nodiscard]] Image ReadTexture(TextureId id);
    // Textures that belong to a render target are destroyed with it, not here.
    bool DestroyTexture(TextureId id);

    // Materials. An unknown shader name is an error naming it.
    [[nodiscard]] Result<MaterialId> CreateMaterial(const MaterialDesc& desc);
    // A private copy with every property; later changes to either leave the other alone.
    [[nodiscard]] MaterialId CloneMaterial(MaterialId source);
    bool DestroyMaterial(MaterialId id);
    [[nodiscard]] bool IsAlive(MaterialId id) const { return materials_.Contains(id); }
    bool SetFloat(MaterialId id, std::string_view name, float value);
    bool SetColor(MaterialId id, std::string_view name, RenderColor value);
    bool SetTexture(MaterialId id, std::string_view name, TextureId texture);
    bool SetTransparent(MaterialId id, bool transparent);
    // Unset properties read as the shader's defaults; a stale id reads the fallback.
    [[nodiscard]] float GetFloat(MaterialId id, std::string_view name, float fallback = 0.0f) const;
    [[nodiscard]] RenderColor GetColor(MaterialId id, std::string_view name,
                                       RenderColor fallback = RenderColor(1.0f)) const;
    [[nodiscard]] TextureId GetTexture(MaterialId id, std::string_view name) const;
    [[nodiscard]] const MaterialData* GetMaterial(MaterialId id) const { return materials_.Get(id); }

    // Offscreen render targets: colour (usable as a texture) plus depth.
    [[nodiscard]] Result<RenderTargetId> CreateRenderTarget(int width, int height);
    [[nodiscard]] TextureId RenderTargetTexture(RenderTargetId id) const;
    bool DestroyRenderTarget(RenderTargetId id);
    [[nodiscard]] bool IsAlive(RenderTargetId id) const { return targets_.Contains(id); }
    // Bottom row first.
    [[nodiscard]] Image ReadRenderTarget(RenderTargetId id);

    // The frame.
    void BeginFrame(const FrameDesc& frame);
    void Submit(const DrawItem& item);
    void Submit(const LineItem& line);
    void Submit(const ParticleItem& particles);
    void Submit(const ScreenQuad& quad);
    void Submit(const TextItem& text);
    void EndFrame();
    [[nodiscard]] const FrameStats& LastFrameStats() const { return stats_; }

    // The last finished frame, bottom row first (the null renderer gives its clear colour).
    [[nodiscard]] Image ReadPixels();
    // The last frame as an upright PNG.
    [[nodiscard]] bool SaveScreenshotPng(const std::string& path);

    // What is still alive, by type ("2 meshes, 1 material"); empty when everything was destroyed.
    [[nodiscard]] std::string LiveResourceReport() const;

  protected:
    // Backend hooks. Ids passed in are already valid; the backend keeps its objects by id.index.
    virtual bool OnCreateMesh(MeshId id, const MeshData& data) = 0;
    virtual bool OnUpdateMesh(MeshId id, const MeshData& data) = 0;
    virtual void OnDestroyMesh(MeshId id) = 0;
    virtual bool OnCreateTexture(TextureId id, const TextureDesc& desc, const std::uint8_t* rgba) = 0;
    virtual void OnUpdateTextureRect(TextureId id, int x, int y, int w, int h, const std::uint8_t* pixels,
                                     int rowPixels) = 0;
    virtual void OnSetTextureSampling(TextureId id, const TextureDesc& desc) = 0;
    virtual void OnDestroyTexture(TextureId id) = 0;
    [[nodiscard]] virtual Image OnReadTexture(TextureId id) = 0;
    virtual bool OnCreateRenderTarget(RenderTargetId id, TextureId color, int width, int height) = 0;
    virtual void OnDestroyRenderTarget(RenderTargetId id) = 0;
    [[nodiscard]] virtual Image OnReadRenderTarget(RenderTargetId id) = 0;
    virtual void OnRenderFrame(const FramePacket& frame) = 0;
    [[nodiscard]] virtual Image OnReadPixels(const FrameDesc& lastFrame) = 0;

    // For backends: lookups by id.
    [[nodiscard]] const TextureDesc* FindTexture(TextureId id) const;
    [[nodiscard]] const MaterialData* FindMaterial(MaterialId id) const { return materials_.Get(id); }
    // Backends destroy their objects in their own destructors and call this first.
    void DestroyAllResources();
    // The log set by SetLog, or null (checks then write to standard error).
    [[nodiscard]] Log* faultLog() const { return log_; }

  private:
    struct TextureRecord {
        TextureDesc desc;
        RenderTargetId owner;  // set for a render target's colour texture
    };
    struct TargetRecord {
        TextureId color;
        int width = 0, height = 0;
    };

    SlotPool<MeshTag, MeshInfo> meshes_;
    SlotPool<TextureTag, TextureRecord> textures_;
    SlotPool<MaterialTag, MaterialData> materials_;
    SlotPool<RenderTargetTag, TargetRecord> targets_;
    std::unique_ptr<FramePacket> frame_;
    bool inFrame_ = false;
    bool hasLastFrame_ = false;
    FrameStats stats_;
    Log* log_ = nullptr;
};

// A renderer that keeps ids and properties but draws nothing.
[[nodiscard]] std::unique_ptr<Renderer> CreateNullRenderer();
// An OpenGL 3.3 core renderer drawing into the surface's context. The surface must outlive it.
[[nodiscard]] Result<std::unique_ptr<Renderer>> CreateGlRenderer(GlSurface& surface);

}  // namespace velmora
