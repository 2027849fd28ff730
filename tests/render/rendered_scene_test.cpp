// Draws a small scene through the real OpenGL backend and checks the pixels that matter. Without a
// display it renders offscreen through Mesa; software rasterisers differ by a unit, hence tolerances.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/image_io.h"
#include "engine/render/render.h"

namespace velmora {
namespace {

constexpr int kW = 240;
constexpr int kH = 320;

bool Near(glm::u8vec4 c, glm::ivec3 want, int tol) {
    return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}

std::string Show(glm::u8vec4 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class RenderedSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowDesc desc;
        desc.width = kW;
        desc.height = kH;
        desc.vsync = false;
        auto w = Window::Create(desc);
        if (!w.Ok()) {
            const char* allow = std::getenv("VELMORA_ALLOW_NO_GL");
            if (allow && std::string(allow) == "1") GTEST_SKIP() << "no OpenGL: " << w.Error().What();
            FAIL() << "no OpenGL window (set VELMORA_ALLOW_NO_GL=1 to skip): " << w.Error().What();
        }
        window = std::move(w).Value();
        auto r = CreateGlRenderer(*window);
        ASSERT_TRUE(r.Ok()) << r.Error().What();
        renderer = std::move(r).Value();
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }
    // The whole window, seen from 10 units before the origin, lit from behind the camera.
    static FrameDesc LitFrame(RenderColor clear, RenderColor ambient) {
        FrameDesc frame;
        frame.camera.position = {0, 0, -10};
        frame.camera.viewport = {0, 0, kW, kH};
        frame.clearColor = clear;
        frame.ambient = ambient;
        frame.light.direction = {0, 0, 1};  // shining away from the camera, onto the faces it sees
        frame.light.color = {1, 1, 1, 1};
        return frame;
    }
    // One white texel, for plain quads.
    TextureId White() {
        TextureDesc td;
        td.width = td.height = 1;
        return renderer->CreateTexture(td, std::vector<std::uint8_t>{255, 255, 255, 255}).Value();
    }
    // A sky of four quadrants, sampled as `desc` says: red, green over blue, yellow (row 0 on top).
    MaterialId QuadrantSky(TextureDesc desc) {
        const MaterialId sky = renderer->CreateMaterial({"Sky"}).Value();
        desc.width = desc.height = 2;
        const std::vector<std::uint8_t> px{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
        renderer->SetTexture(sky, kMainTexture, renderer->CreateTexture(desc, px).Value());
        return sky;
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderedSceneTest, PrimitivesLineParticlesAndScreenQuad) {
    Renderer& r = *renderer;
    const FrameDesc frame = LitFrame({0.1f, 0.1f, 0.3f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f});
    const RenderCamera& cam = frame.camera;

    const MeshId sphere = r.CreateMesh(primitives::Sphere(1.0f)).Value();
    const MeshId box = r.CreateMesh(primitives::Box()).Value();
    const MaterialId red = r.CreateMaterial({"Standard"}).Value();
    r.SetColor(red, kMainColor, {1, 0, 0, 1});
    const MaterialId green = r.CreateMaterial({"Unlit"}).Value();
    r.SetColor(green, kMainColor, {0, 1, 0, 1});

    // Quadrants of a 4x4 texture: red, green over blue, white (row 0 is the top).
    TextureDesc td;
    td.width = td.height = 4;
    td.filter = TextureFilter::Point;
    td.wrapU = td.wrapV = TextureWrap::Clamp;
    std::vector<std::uint8_t> px(4 * 4 * 4);
    const glm::u8vec4 quadrant[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                        {{0, 0, 255, 255}, {255, 255, 255, 255}}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c) px[(y * 4 + x) * 4 + c] = quadrant[y / 2][x / 2][c];
    const TextureId tex = r.CreateTexture(td, px).Value();

    ParticleEmitterDesc pd;
    pd.rateOverTime = 0;
    pd.bursts = {{0.0f, 20}};
    pd.radius = 0.0f;
    pd.startSpeed = 0.0f;
    pd.startSize = 1.5f;
    pd.startColor = {1.0f, 0.5f, 0.2f, 1.0f};
    ParticleEmitter burst(pd);
    SeededUnitRandom random(9);
    burst.Play();
    burst.Simulate(0.001f, random);
    ASSERT_EQ(burst.ParticleCount(), 20u);

    const glm::vec3 spherePos{-1.5f, 2.0f, 0}, boxPos{1.5f, 2.0f, 0}, burstPos{0, -2.5f, 0};
    auto draw = [&] {
        r.BeginFrame(frame);
        r.Submit(DrawItem{sphere, red, glm::translate(glm::mat4(1.0f), spherePos)});
        r.Submit(DrawItem{box, green, glm::translate(glm::mat4(1.0f), boxPos)});
        LineItem line;
        line.points = {{-2.5f, 0, 0}, {2.5f, 0, 0}};
        line.startWidth = line.endWidth = 0.4f;
        line.startColor = line.endColor = {1, 1, 0, 1};
        r.Submit(line);
        r.Submit(burst.MakeItem(glm::translate(glm::mat4(1.0f), burstPos)));
        r.Submit(ScreenQuad{{10, 10}, {50, 50}, tex});
        TextItem text;
        text.text = "Velmora";
        text.position = {120, 290};
        text.size = 24;
        text.align = TextAlign::Center;
        r.Submit(text);
        r.EndFrame();
        window->Swap();
        return r.ReadPixels();
    };

    Image img = draw();
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    auto at = [&](glm::vec3 world) {
        const glm::vec3 s = WorldToScreenPoint(cam, world);
        return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };

    // Lit sphere: full light where it faces the camera, only ambient towards its rim.
    const glm::u8vec4 sphereCentre = at(spherePos + glm::vec3(0, 0, -1));
    EXPECT_GT(sphereCentre.r, 240) << Show(sphereCentre);
    EXPECT_LT(sphereCentre.g, 10) << Show(sphereCentre);
    const glm::u8vec4 sphereRim = at(spherePos + glm::vec3(0.93f, 0, -0.35f));
    EXPECT_LT(sphereRim.r, 150) << Show(sphereRim);
    EXPECT_GT(sphereRim.r, 40) << Show(sphereRim);
    EXPECT_TRUE(Near(at(boxPos), {0, 255, 0}, 2)) << Show(at(boxPos));
    EXPECT_TRUE(Near(at({0, 0, 0}), {255, 255, 0}, 2)) << Show(at({0, 0, 0}));
    EXPECT_TRUE(Near(at({0, 1.0f, 0}), {26, 26, 77}, 2))
        << "clear colour between items " << Show(at({0, 1.0f, 0}));
    // The additive burst brightens the background well past the clear colour.
    const glm::u8vec4 glow = at(burstPos);
    EXPECT_GT(glow.r, 200) << Show(glow);
    EXPECT_GT(glow.b, 77) << Show(glow);
    // Screen quad: the image's top row is at the top of the quad.
    EXPECT_TRUE(Near(img.At(20, 40), {255, 0, 0}, 1)) << Show(img.At(20, 40));
    EXPECT_TRUE(Near(img.At(40, 40), {0, 255, 0}, 1)) << Show(img.At(40, 40));
    EXPECT_TRUE(Near(img.At(20, 20), {0, 0, 255}, 1)) << Show(img.At(20, 20));
    EXPECT_TRUE(Near(img.At(40, 20), {255, 255, 255}, 1)) << Show(img.At(40, 20));
    int textPixels = 0;
    for (int y = 285; y < 315; ++y)
        for (int x = 60; x < 180; ++x) textPixels += img.At(x, y).g > 200;
    EXPECT_GT(textPixels, 40);

    // Repaint only the bottom-right quadrant: the rest of the texture keeps its colours.
    const std::vector<std::uint8_t> magenta = {255, 0, 255, 255, 255, 0, 255, 255,
                                               255, 0, 255, 255, 255, 0, 255, 255};
    ASSERT_TRUE(r.UpdateTextureRect(tex, 2, 2, 2, 2, magenta));
    img = draw();
    EXPECT_TRUE(Near(img.At(40, 20), {255, 0, 255}, 1)) << Show(img.At(40, 20));
    EXPECT_TRUE(Near(img.At(20, 40), {255, 0, 0}, 1)) << Show(img.At(20, 40));
    EXPECT_TRUE(Near(img.At(40, 40), {0, 255, 0}, 1)) << Show(img.At(40, 40));
    EXPECT_TRUE(Near(img.At(20, 20), {0, 0, 255}, 1)) << Show(img.At(20, 20));

    // The sky uses the sphere mapping: the image's top half is overhead, its right half (u > 0.5) to
    // the right of a camera looking along +z. Nothing else drawn, so the whole frame is sky.
    FrameDesc skyFrame = frame;
    skyFrame.skyMaterial = QuadrantSky(td);
    r.BeginFrame(skyFrame);
    r.EndFrame();
    const Image sky = r.ReadPixels();
    EXPECT_TRUE(Near(sky.At(30, kH - 30), {255, 0, 0}, 1)) << Show(sky.At(30, kH - 30));
    EXPECT_TRUE(Near(sky.At(kW - 30, kH - 30), {0, 255, 0}, 1)) << Show(sky.At(kW - 30, kH - 30));
    EXPECT_TRUE(Near(sky.At(30, 30), {0, 0, 255}, 1)) << Show(sky.At(30, 30));
    EXPECT_TRUE(Near(sky.At(kW - 30, 30), {255, 255, 0}, 1)) << Show(sky.At(kW - 30, 30));

    // The same box drawn into an offscreen target of another size reads back from that target.
    const RenderTargetId target = r.CreateRenderTarget(64, 48).Value();
    FrameDesc offscreen = frame;
    offscreen.target = target;
    offscreen.camera.position = {0, 0, -3};
    offscreen.camera.viewport = {0, 0, 64, 48};
    r.BeginFrame(offscreen);
    r.Submit(DrawItem{box, green, glm::mat4(1.0f)});
    r.EndFrame();
    const Image rt = r.ReadRenderTarget(target);
    ASSERT_EQ(rt.width, 64);
    EXPECT_TRUE(Near(rt.At(32, 24), {0, 255, 0}, 1)) << Show(rt.At(32, 24));
    EXPECT_TRUE(Near(rt.At(2, 2), {26, 26, 77}, 1)) << Show(rt.At(2, 2));
    r.BeginFrame(skyFrame);
    r.EndFrame();

    // The screenshot is upright: its first row is the frame's top row.
    const std::string path = std::string(VELMORA_BINARY_DIR) + "/render_gl_test.png";
    ASSERT_TRUE(r.SaveScreenshotPng(path));
    const auto png = LoadPng(path);
    ASSERT_TRUE(png.Ok()) << png.Error().What();
    EXPECT_EQ(png.Value().At(30, 0), sky.At(30, kH - 1));
    EXPECT_EQ(png.Value().At(30, kH - 1), sky.At(30, 0));
}

// Screen items that stay the same are laid over from a layer drawn once: the frames that reuse it
// look like the one drawn straight, and any change to an item or to its texture shows at once.
TEST_F(RenderedSceneTest, UnchangedScreenItemsLookTheSameAndChangesShowAtOnce) {
    Renderer& r = *renderer;
    FrameDesc frame;
    frame.camera.viewport = {0, 0, kW, kH};
    frame.clearColor = {0.2f, 0.3f, 0.4f, 1.0f};
    const TextureId tex = White();
    RenderColor lower{1.0f, 0.2f, 0.1f, 0.6f};
    auto draw = [&] {
        r.BeginFrame(frame);
        r.Submit(ScreenQuad{{20, 20}, {140, 140}, tex, {0, 0, 1, 1}, lower});
        ScreenQuad upper{{80, 80}, {200, 200}, {}, {0, 0, 1, 1}, {0.1f, 0.9f, 0.3f, 0.5f}};
        upper.fill = FillMode::Horizontal;
        upper.fillAmount = 0.5f;
        r.Submit(upper);
        TextItem text;
        text.text = "Layer";
        text.position = {60, 250};
        text.size = 28;
        text.color = {1, 1, 0, 0.8f};
        r.Submit(text);
        r.EndFrame();
        return r.ReadPixels();
    };
    const Image direct = draw();
    for (int frameNo = 0; frameNo < 2; ++frameNo) {
        const Image again = draw();
        int worst = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(again.At(x, y)[c]) - int(direct.At(x, y)[c])));
        EXPECT_LE(worst, 2) << "frame " << frameNo;
    }
    EXPECT_TRUE(Near(direct.At(50, 50), {173, 61, 56}, 2)) << Show(direct.At(50, 50));
    EXPECT_TRUE(Near(direct.At(170, 170), {51, 77, 102}, 2))
        << "past the fill: clear colour " << Show(direct.At(170, 170));

    lower = {1, 1, 1, 1};
    EXPECT_TRUE(Near(draw().At(50, 50), {255, 255, 255}, 2)) << "a changed colour";
    EXPECT_TRUE(Near(draw().At(50, 50), {255, 255, 255}, 2));
    EXPECT_TRUE(Near(draw().At(50, 50), {255, 255, 255}, 2));
    ASSERT_TRUE(r.UpdateTextureRect(tex, 0, 0, 1, 1, std::vector<std::uint8_t>{0, 0, 255, 255}));
    EXPECT_TRUE(Near(draw().At(50, 50), {0, 0, 255}, 2)) << "a repainted texture";
    EXPECT_TRUE(Near(draw().At(50, 50), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(draw().At(50, 50), {0, 0, 255}, 2));
}

// Over a still sky with screen items that stay put, a frame starts from the sky with the items
// already laid over it, and only where the moving 3D items can reach is it drawn afresh. Each frame
// must look as it does drawn straight: the items stay under the screen items, and nothing is left
// behind where they were.
TEST_F(RenderedSceneTest, MovingItemsUnderStillScreenItemsLookAsDrawnStraight) {
    Renderer& r = *renderer;
    FrameDesc frame = LitFrame({0.2f, 0.3f, 0.4f, 1.0f}, {0.3f, 0.3f, 0.3f, 1.0f});
    frame.skyMaterial = QuadrantSky({});
    const MeshId sphere = r.CreateMesh(primitives::Sphere(1.0f)).Value();
    const MaterialId lit = r.CreateMaterial({"Standard"}).Value();
    r.SetColor(lit, kMainColor, {1, 0.6f, 0.2f, 1});
    const TextureId white = White();

    // `straight` adds an invisible item that differs every frame, so the screen items are drawn
    // straight onto each frame.
    auto draw = [&](int step, bool straight) {
        r.BeginFrame(frame);
        const float x = -4.0f + 0.5f * static_cast<float>(step);
        r.Submit(DrawItem{sphere, lit, glm::translate(glm::mat4(1.0f), glm::vec3(x, 1.0f, 0))});
        LineItem line;
        line.points = {{x, -3.0f, 0}, {x + 1.0f, -1.5f, 0}};
        line.startWidth = line.endWidth = 0.3f;
        line.startColor = line.endColor = {0.2f, 1, 1, 0.8f};
        r.Submit(line);
        r.Submit(ScreenQuad{{60, 100}, {180, 200}, white, {0, 0, 1, 1}, {0.1f, 0.2f, 0.9f, 0.6f}});
        r.Submit(ScreenQuad{{0, 280}, {kW, kH}, white, {0, 0, 1, 1}, {0.9f, 0.9f, 0.9f, 0.85f}});
        TextItem text;
        text.text = "Still";
        text.position = {20, 20};
        text.size = 28;
        r.Submit(text);
        if (straight)
            r.Submit(
                ScreenQuad{{0, 0}, {1, 1}, white, {0, 0, 1, 1}, {static_cast<float>(step % 2), 0, 0, 0}});
        r.EndFrame();
        return r.ReadPixels();
    };
    constexpr int kSteps = 17;
    std::vector<Image> straight;
    for (int step = 0; step < kSteps; ++step) straight.push_back(draw(step, true));
    for (int step = 0; step < kSteps; ++step) {
        const Image img = draw(step, false);
        int worst = 0, wx = 0, wy = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int d = std::abs(int(img.At(x, y)[c]) - int(straight[step].At(x, y)[c]));
                    if (d > worst) {
                        worst = d;
                        wx = x;
                        wy = y;
                    }
                }
        EXPECT_LE(worst, 2) << "step " << step << " at " << wx << "," << wy << ": " << Show(img.At(wx, wy))
                            << " drawn straight " << Show(straight[step].At(wx, wy));
    }
}

// Over a software rasteriser the window shows each frame through its own pixel surface: upright,
// in its colours, and a frame later the next one.
TEST_F(RenderedSceneTest, TheWindowShowsTheFrameAsDrawn) {
    if (!window->TakesPixels())
        GTEST_SKIP() << "the window is drawn into by OpenGL: " << window->GlRendererName();
    Renderer& r = *renderer;
    FrameDesc frame;
    frame.camera.viewport = {0, 0, kW, kH};
    frame.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
    const TextureId tex = White();
    auto shown = [&](RenderColor corner) {
        r.BeginFrame(frame);
        r.Submit(ScreenQuad{{0, 0}, {40, 30}, tex, {0, 0, 1, 1}, corner});  // the bottom-left corner
        r.EndFrame();
        window->Swap();
        SDL_Surface* s = SDL_GetWindowSurface(SDL_GL_GetCurrentWindow());
        EXPECT_EQ(s->w, kW);
        EXPECT_EQ(s->h, kH);
        // Rows from the top; the surface's pixels in its own format.
        return [s](int x, int yFromTop) {
            Uint8 red = 0, green = 0, blue = 0;
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + yFromTop * s->pitch;
            SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &red, &green, &blue);
            return glm::ivec3(red, green, blue);
        };
    };
    const auto first = shown({1, 0, 0, 1});
    EXPECT_EQ(first(5, kH - 5), glm::ivec3(255, 0, 0)) << "the quad, at the bottom left";
    EXPECT_EQ(first(5, 5), glm::ivec3(0, 0, 255)) << "the clear colour, at the top left";
    EXPECT_EQ(first(kW - 5, kH - 5), glm::ivec3(0, 0, 255));
    EXPECT_EQ(shown({0, 1, 0, 1})(5, kH - 5), glm::ivec3(0, 255, 0)) << "the next frame";
}

// Native pointer events arrive in the game's pixel space: origin at the bottom-left, y up.
TEST_F(RenderedSceneTest, PointerEventsUseBottomLeftPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 10;
    e.button.y = 0;  // the top row
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_r;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    std::vector<InputEvent> events;
    window->PollEvents(events);
    std::vector<InputEvent> pointer, keys;
    for (const InputEvent& ev : events) {
        if (ev.kind == InputEventKind::PointerDown) pointer.push_back(ev);
        if (ev.kind == InputEventKind::KeyDown) keys.push_back(ev);
    }
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_FLOAT_EQ(pointer[0].x, 10.0f);
    EXPECT_FLOAT_EQ(pointer[0].y, static_cast<float>(kH - 1));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, "R");
}

}  // namespace
}  // namespace velmora
