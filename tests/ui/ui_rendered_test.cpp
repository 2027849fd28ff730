// Draws UI layers through the real OpenGL backend (offscreen through Mesa when there is no display)
// at two window sizes and reads the pixels of the frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/render.h"
#include "engine/scene/camera.h"
#include "engine/scene/material.h"
#include "engine/scene/scene_renderer.h"
#include "engine/scene/world_text.h"
#include "tests/ui/ui_world.h"

namespace velmora {
namespace {

using testing::UIWorld;

bool Near(glm::u8vec4 c, glm::ivec3 want, int tol = 40) {
    return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}
std::string Show(glm::u8vec4 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// An 8 x 8 sprite: a red border around a green middle, 2 pixels wide on the left, 1 at the bottom,
// 4 on the right and 2 at the top.
std::shared_ptr<Sprite> FramedSprite() {
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 8;
    tex->repeat = false;
    tex->filterPoint = true;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool rim = x < 2 || y >= 7 || x >= 4 || y < 2;  // y: row 0 is the top
            tex->pixels.insert(tex->pixels.end(),
                               {std::uint8_t(rim ? 255 : 0), std::uint8_t(rim ? 0 : 255), 0, 255});
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = Rect{0, 0, 8, 8};
    return sprite;
}

struct Frame {
    Image pixels;
    int width = 0, height = 0;
    // The pixel at a point given in reference units from the screen's centre.
    [[nodiscard]] glm::u8vec4 At(Vector2 units) const {
        const float s = static_cast<float>(height) / 2500.0f;
        const int x = static_cast<int>(width * 0.5f + units.x * s);
        const int y = static_cast<int>(height * 0.5f + units.y * s);
        return pixels.At(x, y);
    }
    // Pixels brighter than near-white inside a box of reference units around the centre.
    [[nodiscard]] int WhiteIn(Vector2 minUnits, Vector2 maxUnits) const {
        const float s = static_cast<float>(height) / 2500.0f;
        int n = 0;
        for (int y = static_cast<int>(height * 0.5f + minUnits.y * s); y < height * 0.5f + maxUnits.y * s;
             ++y)
            for (int x = static_cast<int>(width * 0.5f + minUnits.x * s); x < width * 0.5f + maxUnits.x * s;
                 ++x)
                if (Near(pixels.At(x, y), {255, 255, 255}, 50)) ++n;
        return n;
    }
};

// Builds the same small screen in a fresh world at the window's size and draws it.
class ScreenAtSize {
  public:
    ScreenAtSize(int width, int height) : u(width, height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowDesc desc;
        desc.width = width;
        desc.height = height;
        desc.vsync = false;
        auto w = Window::Create(desc);
        if (!w.Ok()) {
            error = w.Error().What();
            return;
        }
        window = std::move(w).Value();
        auto r = CreateGlRenderer(*window);
        if (!r.Ok()) {
            error = r.Error().What();
            return;
        }
        renderer = std::move(r).Value();
        scene = std::make_unique<SceneRenderer>(u.world, *renderer);
        u.world.SetService<SceneRenderer>(scene.get());
        scene->AddOverlay([this] { u.ui->Submit(*scene); });

        layer = u.Layer("CanvasHome");
        RectTransform* panel =
            UIWorld::Element(layer->gameObject(), "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 1000});
        auto* frame = panel->gameObject()->AddComponent<UIImage>();
        frame->sprite.asset = FramedSprite();
        frame->type = ImageType::Sliced;
        frame->border = SliceBorder(2, 1, 4, 2);
        frame->borderScale = 20;  // the rim is 40 units wide on screen on the left, 20 at the bottom
        Button* button = UIWorld::MakeButton(panel->gameObject(), "bt_ok", {0, -300}, {600, 200});
        button->GetComponent<UIImage>()->color = {0, 0, 1, 1};
        RectTransform* title =
            UIWorld::Element(panel->gameObject(), "title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {1100, 300});
        auto* text = title->gameObject()->AddComponent<UIText>();
        text->text = "VELMORA";
        text->font = UIFont::Bold;
        text->fontSize = 220;
        RectTransform* notice = UIWorld::Element(layer->gameObject(), "notice", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                 {0, -900}, {450, 400});
        auto* body = notice->gameObject()->AddComponent<UIText>();
        body->text = "wrapped notice lines";
        body->fontSize = 100;
        body->alignment = TextAnchor::UpperCenter;
        body->wrap = true;
        RectTransform* dial =
            UIWorld::Element(layer->gameObject(), "dial", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 800}, {300, 300});
        auto* fill = dial->gameObject()->AddComponent<UIImage>();
        fill->color = {1, 1, 0, 1};
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Radial360;
        fill->fillAmount = 0.25f;
    }
    ~ScreenAtSize() {
        scene.reset();
        renderer.reset();
        window.reset();
    }
    Frame Draw() {
        scene->Render();
        return Frame{renderer->ReadPixels(), u.screen.width, u.screen.height};
    }

    UIWorld u;
    std::string error;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SceneRenderer> scene;
    Canvas* layer = nullptr;
};

// The same screen at two window sizes (and aspects) lands on the same reference units: the sliced
// rim keeps each side's width, the button, the title and the quarter of the radial fill are where the
// layout puts them, and hiding the layer hides all of it.
TEST(UIRenderedTest, AScreenKeepsItsLayoutInReferenceUnitsAtTwoSizes) {
    for (auto [w, h] : {std::pair{240, 400}, std::pair{600, 800}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        ScreenAtSize s(w, h);
        if (!s.error.empty()) {
            const char* allow = std::getenv("VELMORA_ALLOW_NO_GL");
            if (allow && std::string(allow) == "1") GTEST_SKIP() << "no OpenGL: " << s.error;
            FAIL() << "no OpenGL window (set VELMORA_ALLOW_NO_GL=1 to skip): " << s.error;
        }
        Frame f = s.Draw();
        ASSERT_EQ(f.pixels.width, w);
        struct Probe {
            const char* what;
            Vector2 units;
            glm::ivec3 colour;
        } probes[] = {
            {"the panel's left rim", {-580, 0}, {255, 0, 0}},
            {"the panel's top rim", {0, 480}, {255, 0, 0}},
            {"the panel's bottom rim", {0, -490}, {255, 0, 0}},
            {"above the bottom rim", {0, -460}, {0, 255, 0}},
            {"the panel's right rim", {540, 0}, {255, 0, 0}},
            {"inside the right rim", {500, 0}, {0, 255, 0}},
            {"inside the rim", {-540, 0}, {0, 255, 0}},
            {"the panel's middle", {-450, -150}, {0, 255, 0}},
            {"the button", {0, -300}, {0, 0, 255}},
            {"the button's edge", {280, -380}, {0, 0, 255}},
            {"beside the button", {320, -300}, {0, 255, 0}},
            {"outside the panel", {-650, 0}, {0, 0, 0}},
            {"the filled quarter of the dial", {70, 870}, {255, 255, 0}},
            {"the dial's empty part", {-70, 870}, {0, 0, 0}},
            {"the dial's lower half", {70, 730}, {0, 0, 0}},
        };
        for (const Probe& p : probes)
            EXPECT_TRUE(Near(f.At(p.units), p.colour))
                << p.what << " at " << size << ": " << Show(f.At(p.units));
        const float unit2 = (static_cast<float>(h) / 2500.0f) * (static_cast<float>(h) / 2500.0f);
        const int titleWhite = f.WhiteIn({-550, 100}, {550, 400});
        EXPECT_GT(titleWhite, 0.1f * 1100 * 300 * unit2) << "the title's letters cover its box at " << size;
        EXPECT_EQ(f.WhiteIn({-600, -500}, {600, 80}), 0) << "no text below the title's box at " << size;
        // The notice wraps inside its 450 units: nothing beside its box, a second and a third line.
        EXPECT_EQ(f.WhiteIn({235, -1100}, {740, -700}) + f.WhiteIn({-740, -1100}, {-235, -700}), 0)
            << "the wrapped notice stays inside its width at " << size;
        EXPECT_GT(f.WhiteIn({-250, -810}, {250, -710}), 0) << "first line at " << size;
        EXPECT_GT(f.WhiteIn({-250, -910}, {250, -810}), 0) << "second line at " << size;
        EXPECT_GT(f.WhiteIn({-250, -1010}, {250, -910}), 0) << "third line at " << size;

        s.layer->gameObject()->SetActive(false);
        Frame hidden = s.Draw();
        EXPECT_TRUE(Near(hidden.At({0, -300}), {0, 0, 0}, 10)) << "a hidden layer draws nothing at " << size;
    }
}

// A text standing in the 3D scene is drawn where the camera sees its object, at its world size, and
// not at all from behind the camera.
TEST(UIRenderedTest, ATextInTheSceneIsDrawnWhereItsObjectIsSeen) {
    ScreenAtSize s(240, 400);
    if (!s.error.empty()) {
        const char* allow = std::getenv("VELMORA_ALLOW_NO_GL");
        if (allow && std::string(allow) == "1") GTEST_SKIP() << "no OpenGL: " << s.error;
        FAIL() << "no OpenGL window (set VELMORA_ALLOW_NO_GL=1 to skip): " << s.error;
    }
    s.layer->gameObject()->SetActive(false);
    GameObject* eye = s.u.world.CreateObject("eye");
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject* label = s.u.world.CreateObject("score");
    auto* text = label->AddComponent<WorldText>();
    text->text = "888";
    text->size = 2;  // a fifth of the view's 11.5-unit height at 10 units, 60 degrees
    text->bold = true;

    // Pixels within a box of reference units (2500 to the height) around the screen's centre.
    Frame f = s.Draw();
    EXPECT_GT(f.WhiteIn({-300, -200}, {300, 200}), 0) << "drawn at the centre";
    EXPECT_EQ(f.WhiteIn({-750, 400}, {750, 1250}), 0) << "no taller than its size";
    EXPECT_EQ(f.WhiteIn({-750, -1250}, {750, -400}), 0);

    label->transform().SetPosition({0, 3.5f, 0});  // up by 3.5 of the view's 11.5 units: 760 of 2500
    f = s.Draw();
    EXPECT_EQ(f.WhiteIn({-300, -200}, {300, 200}), 0) << "it follows its object";
    EXPECT_GT(f.WhiteIn({-300, 560}, {300, 960}), 0);

    label->transform().SetPosition({0, 0, -20});
    f = s.Draw();
    EXPECT_EQ(f.WhiteIn({-750, -1250}, {750, 1250}), 0) << "behind the camera: nothing";
}

}  // namespace
}  // namespace velmora
