#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace velmora {
namespace {

TEST(RendererTest, StaleIdsAreDetectedAfterTheSlotIsReused) {
    auto r = CreateNullRenderer();
    const MeshId first = r->CreateMesh(primitives::Box()).Value();
    EXPECT_TRUE(r->DestroyMesh(first));
    const MeshId second = r->CreateMesh(primitives::Quad()).Value();
    EXPECT_EQ(second.index, first.index);  // the slot is reused...
    EXPECT_FALSE(r->IsAlive(first));       // ...but the old id does not reach it
    EXPECT_FALSE(r->UpdateMesh(first, primitives::Box()));
    EXPECT_FALSE(r->DestroyMesh(first));
    EXPECT_TRUE(r->IsAlive(second));
    EXPECT_EQ(r->GetMeshInfo(second)->triangleCount, 2u);
    EXPECT_TRUE(r->DestroyMesh(second));
    EXPECT_EQ(r->LiveResourceReport(), "");
}

// Drawing outside BeginFrame/EndFrame is the caller's fault: it is reported in the renderer's log
// with the place of the check, and nothing of it reaches a frame.
TEST(RendererTest, ASubmitOutsideAFrameIsReportedInTheLog) {
    auto r = CreateNullRenderer();
    Log log;
    log.SetEcho(false);
    r->SetLog(&log);
    r->Submit(ScreenQuad{});
    r->EndFrame();
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& line : errors)
        EXPECT_EQ(line.rfind("check failed: inFrame_ (engine/render/renderer.cpp:", 0), 0u) << line;
    r->BeginFrame({});
    r->Submit(ScreenQuad{});
    r->EndFrame();
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
    EXPECT_EQ(r->LastFrameStats().screenItems, 1);
    r->SetLog(nullptr);
}

TEST(RendererTest, ClonedMaterialsChangeIndependently) {
    auto r = CreateNullRenderer();
    const MaterialId shared = r->CreateMaterial({"Planet/Hull"}).Value();
    r->SetFloat(shared, "_SliceRange", 7.5f);
    const MaterialId own = r->CloneMaterial(shared);
    r->SetFloat(shared, "_SliceRange", 8.8f);
    r->SetColor(own, "_Color", {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(r->GetFloat(own, "_SliceRange"), 7.5f);
    EXPECT_FLOAT_EQ(r->GetFloat(shared, "_SliceRange"), 8.8f);
    EXPECT_EQ(r->GetColor(shared, "_Color"), RenderColor(1.0f));
    // Unset properties read the shader's defaults.
    EXPECT_GT(r->GetFloat(own, "_GlowEdge"), 0.0f);
    EXPECT_FALSE(r->CreateMaterial({"Legacy/Bumped"}).Ok());
    EXPECT_NE(r->CreateMaterial({"Legacy/Bumped"}).Error().What().find("Legacy/Bumped"), std::string::npos);
}

// A heating planet's skin fades through its main colour's alpha, and only then blends.
TEST(RendererTest, QueueFollowsShaderTransparencyAndFade) {
    struct Case {
        const char* shader;
        bool transparent;
        float alpha;
        RenderQueue expected;
    };
    const Case cases[] = {
        {"Standard", false, 1.0f, RenderQueue::Opaque},
        {"Standard", true, 1.0f, RenderQueue::Transparent},
        {"Planet/Surface", false, 1.0f, RenderQueue::Opaque},
        {"Planet/Surface", false, 0.5f, RenderQueue::Transparent},
        {"Shield", false, 1.0f, RenderQueue::Additive},
        {"Particles/Alpha", false, 1.0f, RenderQueue::Transparent},
    };
    for (const Case& c : cases) {
        MaterialData m;
        m.shader = c.shader;
        m.transparent = c.transparent;
        m.SetColor("_Color", {1, 1, 1, c.alpha});
        EXPECT_EQ(QueueOf(m), c.expected) << c.shader << " alpha " << c.alpha;
    }
}

TEST(RendererTest, TextureRectsOutsideTheTextureAreRefused) {
    auto r = CreateNullRenderer();
    TextureDesc d;
    d.width = 8;
    d.height = 4;
    const TextureId t = r->CreateTexture(d).Value();
    std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    EXPECT_TRUE(r->UpdateTextureRect(t, 4, 0, 4, 4, px));
    EXPECT_FALSE(r->UpdateTextureRect(t, 5, 0, 4, 4, px));
    EXPECT_FALSE(r->UpdateTextureRect(t, 0, 0, 4, 4, std::span(px).first(10)));
    // A rect taken out of a wider source image: its rows are 8 texels apart.
    std::vector<std::uint8_t> wide(8 * 4 * 4, 255);
    EXPECT_TRUE(r->UpdateTextureRect(t, 0, 0, 4, 4, wide, 8));
    EXPECT_FALSE(r->CreateTexture(d, std::vector<std::uint8_t>(3)).Ok());

    const RenderTargetId rt = r->CreateRenderTarget(16, 16).Value();
    const TextureId rtColor = r->RenderTargetTexture(rt);
    EXPECT_FALSE(r->DestroyTexture(rtColor));  // it goes with its target
    EXPECT_EQ(r->LiveResourceReport(), "1 texture, 1 render target");
    EXPECT_TRUE(r->DestroyRenderTarget(rt));
    EXPECT_FALSE(r->IsAlive(rtColor));
}

}  // namespace
}  // namespace velmora
