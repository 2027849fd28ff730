/*
 * Exercises two debugging tools, a colour picker and a script driven by the R key, in a small
 * world stepped by hand. Each test builds its own ToolWorld, puts the tool on an object named
 * "debug", passes input through Frame and then reads the outcome from a material or a target's
 * transform. Input has to be handed over before the world steps, because the tools answer to it
 * during that step.
 */
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/screen_overlay.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/ColorPicker_Material.h"
#include "game/objects/TestScript.h"

using namespace velmora;

namespace {

// The services are registered by address and the tween system captures `this`, so a ToolWorld has
// to stay where it was built; a copy would leave its world pointing into the old one.
struct ToolWorld {
    World world;
    Screen screen;  // 720 x 1280
    Input input;
    TweenManager tweens;
    ToolWorld() {
        world.SetService<Screen>(&screen);
        world.SetService<Input>(&input);
        world.SetService<TweenManager>(&tweens);
        // Tweens advance inside Step by the world's own 1/90 s, so a test that waits for a tween
        // only has to count frames.
        world.AddSystem(FramePhase::Tweens, [this] { tweens.Update(1.0f / 90, 1.0f / 90); });
    }
    void Frame(std::vector<InputEvent> events = {}) {
        input.NewFrame(events);
        world.Step(1.0f / 90);
    }
};

TEST(ColorPickerTest, HeldPointerPicksTheTintFromThePickerTexture) {
    ToolWorld w;
    // 256 x 256, pixel (x, y from the bottom) = (x, y, 7).
    auto picker = std::make_shared<Texture>();
    picker->width = picker->height = 256;
    picker->pixels.resize(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Rows are stored from the top down: texel (98, 218) lies in row 255 - 218 = 37, at
            // byte (37 * 256 + 98) * 4 = 38280.
            std::uint8_t* p = &picker->pixels[((255 - y) * 256 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[2] = 7, p[3] = 255;
        }
    auto material = std::make_shared<Material>();
    material->SetColor("_Tint", Color(0, 0, 0, 1));
    GameObject* debug = w.world.CreateObject("debug");
    // Kept inactive while the fields are filled in, so the picker starts with its texture,
    // material and position already set.
    debug->SetActive(false);
    auto* cp = debug->AddComponent<ColorPicker_Material>();
    cp->colorPickerTexture.asset = picker;
    cp->targetSharedMaterial.asset = material;
    cp->guiTextureX = 10;
    cp->guiTextureY = 20;
    debug->SetActive(true);

    // The button: 256 x 256 with its top-left 10 px from the left and 20 px from the top.
    auto* button = debug->GetComponentInChildren<ScreenImage>();
    ASSERT_NE(button, nullptr);
    Rect r = button->PixelRect(720, 1280);
    EXPECT_FLOAT_EQ(r.xMin, 10);
    EXPECT_FLOAT_EQ(r.xMax, 266);
    // Heights count from the bottom of the screen: 1280 - 20 = 1260 for the top edge, 1260 - 256 =
    // 1004 for the bottom one.
    EXPECT_FLOAT_EQ(r.yMax, 1260);
    EXPECT_FLOAT_EQ(r.yMin, 1004);

    // Pointer at (100, 50 from the top): texel (100 - 10 + 8, 256 - (50 - 20 + 8)) = (98, 218).
    w.Frame({PointerEvent(InputEventKind::PointerMove, 100, 1230),
             PointerEvent(InputEventKind::PointerDown, 100, 1230)});
    // Every texel holds its own coordinates, so red and green tell which one was read.
    Color32 tint = ToColor32(material->GetColor("_Tint"));
    EXPECT_EQ(tint.r, 98);
    EXPECT_EQ(tint.g, 218);
    EXPECT_EQ(tint.b, 7);
    // Still held, moved along: follows. Released, or off the button: stays.
    w.Frame({PointerEvent(InputEventKind::PointerMove, 150, 1230)});
    EXPECT_EQ(ToColor32(material->GetColor("_Tint")).r, 148);
    w.Frame({PointerEvent(InputEventKind::PointerUp, 150, 1230)});
    // If the picker still followed the pointer, red would become 200 - 10 + 8 = 198.
    w.Frame({PointerEvent(InputEventKind::PointerMove, 200, 1230)});
    EXPECT_EQ(ToColor32(material->GetColor("_Tint")).r, 148);
    w.Frame({PointerEvent(InputEventKind::PointerDown, 500, 1230)});
    EXPECT_EQ(ToColor32(material->GetColor("_Tint")).r, 148);
    // On the button's bottom rows the formula points below the texture: nothing changes.
    w.Frame({PointerEvent(InputEventKind::PointerMove, 100, 1005)});
    // The press made at x = 500 is still held. 1005 is 275 from the top, which gives the row 256 -
    // (275 - 20 + 8) = -7.
    EXPECT_EQ(ToColor32(material->GetColor("_Tint")).r, 148);

    debug->SetActive(false);
    EXPECT_EQ(debug->GetComponentInChildren<ScreenImage>(), nullptr) << "the button goes with the picker";
}

TEST(TestScriptTest, RKeyPutsTheTargetWithinTenUnitsFacingTheOrigin) {
    ToolWorld w;
    GameObject* target = w.world.CreateObject("target");
    auto* script = w.world.CreateObject("debug")->AddComponent<TestScript>();
    script->trTarget = target->ref();
    w.Frame();
    EXPECT_EQ(target->transform().position(), Vector3(0)) << "nothing moves without the key";
    // The key goes down and up in separate frames, so each round is a fresh press.
    for (int i = 0; i < 20; ++i) {
        InputEvent r;
        r.kind = InputEventKind::KeyDown;
        r.key = "R";
        InputEvent up = r;
        up.kind = InputEventKind::KeyUp;
        const Vector3 before = target->transform().position();
        w.Frame({r});
        w.Frame({up});
        const Vector3 p = target->transform().position();
        EXPECT_NE(p, before);
        EXPECT_LE(glm::length(p), 10.0f + 1e-4f);
        // The dot product of two unit vectors is 1 only when they point the same way, here from
        // the target to the origin.
        EXPECT_NEAR(glm::dot(target->transform().forward(), -glm::normalize(p)), 1.0f, 1e-4f);
    }
    script->RandomRotate();
    // 100 frames are about 1.1 s, time for the turn to finish.
    for (int i = 0; i < 100; ++i) w.Frame();
    const Vector3 f = target->transform().forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-4f) << "a turn about the vertical axis ends level";
}

}  // namespace
