#pragma once
// The OpenGL 3.3 core backend. Private to engine/render: the public face is CreateGlRenderer.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/internal/normal_cone.h"
#include "engine/render/renderer.h"

namespace velmora {

class TextAtlas;

class GlRenderer final : public Renderer {
  public:
    static Result<std::unique_ptr<Renderer>> Create(GlSurface& surface);
    ~GlRenderer() override;
    [[nodiscard]] bool IsNull() const override { return false; }

  protected:
    bool OnCreateMesh(MeshId id, const MeshData& data) override;
    bool OnUpdateMesh(MeshId id, const MeshData& data) override;
    void OnDestroyMesh(MeshId id) override;
    bool OnCreateTexture(TextureId id, const TextureDesc& desc, const std::uint8_t* rgba) override;
    void OnUpdateTextureRect(TextureId id, int x, int y, int w, int h, const std::uint8_t* pixels,
                             int rowPixels) override;
    void OnSetTextureSampling(TextureId id, const TextureDesc& desc) override;
    void OnDestroyTexture(TextureId id) override;
    Image OnReadTexture(TextureId id) override;
    bool OnCreateRenderTarget(RenderTargetId id, TextureId color, int width, int height) override;
    void OnDestroyRenderTarget(RenderTargetId id) override;
    Image OnReadRenderTarget(RenderTargetId id) override;
    void OnRenderFrame(const FramePacket& frame) override;
    Image OnReadPixels(const FrameDesc& lastFrame) override;

  private:
    struct GlMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::size_t vertexBytes = 0, indexBytes = 0;
        NormalCone cone;  // lets a draw that would show only back faces be skipped whole
    };
    struct GlTexture {
        unsigned name = 0;
        int width = 0, height = 0;
        bool mipmaps = false;
        std::uint64_t version = 0;  // changes with every upload into the texture
    };
    struct GlTarget {
        unsigned fbo = 0, depth = 0;
        TextureId color;
        int width = 0, height = 0;
    };
    struct Uniform {
        std::string name;
        int location = -1;
        unsigned type = 0;
        int unit = 0;  // samplers only
    };
    struct Program {
        unsigned name = 0;
        std::vector<Uniform> properties;  // uniforms named like material properties ("_Color")
        int model = -1, viewProj = -1, normalMatrix = -1, lightDir = -1, lightColor = -1, ambient = -1,
            cameraPos = -1, transparent = -1, texture = -1, screen = -1, fillMode = -1, fillAmount = -1;
    };
    struct Vertex;
    // A rectangle of the layer's cells: columns [x0, x1), rows [y0, y1).
    struct CellRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // How this frame's screen items are drawn: not at all, straight onto the frame, into the layer
    // first and then laid over, or laid over from the layer as it is.
    enum class OverlayUse { None, Direct, BuildLayer, Layer };

    explicit GlRenderer(GlSurface& surface);
    [[nodiscard]] std::string Init();
    [[nodiscard]] std::string BuildProgram(const std::string& label, const std::string& vs,
                                           const std::string& fs, Program& out);
    bool UploadMesh(GlMesh& mesh, const MeshData& data);
    void EnsureFrameBuffer(int width, int height);
    void BindMaterial(const Program& program, const MaterialData& material, bool particlesDefault);
    unsigned TextureName(TextureId id, unsigned fallback) const;
    void DrawMesh(const FramePacket& frame, const DrawItem& item);
    void DrawSky(const FramePacket& frame);
    [[nodiscard]] bool CacheSky(const FramePacket& frame, int width, int height);
    void CopyFrameRect(unsigned from, unsigned to, int x0, int y0, int x1, int y1);
    CellRect SceneCells(const FramePacket& frame, int width, int height);
    CellRect MarkWholeFrame();  // marks every cell as one the 3D items reach
    void CopySceneSky(const CellRect& box, int width, int height);
    void DrawLine(const FramePacket& frame, const LineItem& line);
    void DrawParticles(const FramePacket& frame, const ParticleItem& particles);
    [[nodiscard]] OverlayUse PrepareOverlay(const FramePacket& frame, int width, int height);
    // `within`: lay the layer over the scene's cells (sceneCells_) inside it only. With the sky copied, a
    // layer just laid over also builds the backdrop.
    void DrawOverlay(const FramePacket& frame, int width, int height, OverlayUse use, const CellRect* within,
                     bool skyCopied);
    // The screen items with the blending already set; marking also marks the layer cells they touch.
    void DrawOverlayItems(const FramePacket& frame, int width, int height, bool marking);
    void OverlayKey(const FramePacket& frame, int width, int height, std::string& key) const;
    void CompositeLayer(int width, int height, const CellRect* within);
    void BuildBackdrop(int width, int height);
    void DrawDynamic(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    void SetBlend(RenderQueue queue);
    [[nodiscard]] Image ReadFramebuffer(unsigned fbo, int width, int height);
    // Once per renderer: the font cannot be opened, so no text is drawn.
    void ReportTextError(const std::string& error) const;

    GlSurface& surface_;
    std::vector<GlMesh> meshes_;
    std::vector<GlTexture> textures_;
    std::vector<GlTarget> targets_;
    std::unordered_map<std::string, Program> materialPrograms_;
    Program sky_, dynamic_, overlay_, overlayFill_;
    unsigned white_ = 0, dot_ = 0, atlasTexture_[2] = {0, 0};  // by TextFont
    GlMesh skySphere_;
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
    unsigned frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    // The frame before the last one: frames alternate between the two, so copying the sky into the
    // new frame need not wait for the last one to be finished and shown.
    unsigned spareFbo_ = 0, spareColor_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    // The window's sky as last drawn (clear colour included), and what it was drawn from.
    unsigned skyFbo_ = 0, skyColor_ = 0;
    std::vector<float> skyKey_;
    // The window's screen items drawn into a layer (see DrawOverlay): what they were drawn from,
    // whether the layer holds them, and which cells of kLayerCell pixels square they touch.
    static constexpr int kLayerCell = 32;
    unsigned layerFbo_ = 0, layerColor_ = 0;
    std::string overlayKey_, scratchOverlayKey_;
    bool layerReady_ = false;
    int layerColumns_ = 0, layerRows_ = 0;
    std::vector<std::uint8_t> layerCells_;
    // The cached sky with the layer laid over it, and whether it holds the current pair.
    unsigned backdropFbo_ = 0, backdropColor_ = 0;
    bool backdropReady_ = false;
    // The cells this frame's 3D items can reach, while the frame starts from the backdrop.
    std::vector<std::uint8_t> sceneCells_;
    std::uint64_t textureUploads_ = 0;
    // Mesh triangles submitted since the last flush (see DrawMesh).
    static constexpr int kFlushTriangles = 5000;
    int trianglesSinceFlush_ = 0;
    std::unique_ptr<TextAtlas> text_[2];
    bool textErrorReported_ = false;
    // Scratch buffers reused every frame.
    std::vector<Vertex> scratchVertices_;
    std::vector<std::uint32_t> scratchIndices_;
    std::vector<float> scratchKey_;
    std::vector<std::uint8_t> scratchFrame_;  // the window's frame read back, for a surface taking pixels
};

}  // namespace velmora
