/*
 * Feeds hand-made event lists to Input, one NewFrame call per simulated frame, and checks what it
 * reports for the pointer, the touches and the keys. Each test keeps a single Input throughout,
 * because held state carries from frame to frame while the down and up transitions last for just
 * one. The order of the NewFrame calls is therefore part of each test. Small helpers build touch
 * events and compare the three pointer flags at once.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// Touches reuse the pointer event's layout: the kind and position go through PointerEvent, and
// only the finger's id is added.
InputEvent Finger(InputEventKind kind, int finger, float x, float y) {
    InputEvent e = PointerEvent(kind, x, y);
    e.fingerId = finger;
    return e;
}

// The members are filled by position in the tables below, so {true, false, true} reads as pressed,
// not held, released.
struct PointerState {
    bool down, held, up;
};

void ExpectPointer(const Input& input, PointerState s) {
    EXPECT_EQ(input.PointerDownThisFrame(), s.down);
    EXPECT_EQ(input.PointerHeld(), s.held);
    EXPECT_EQ(input.PointerUpThisFrame(), s.up);
}

// Each row gives one frame's events and the flags expected after it. The rows build on one
// another: an empty frame after a press still reads as held.
TEST(Input, PointerTransitionsFrameByFrame) {
    using K = InputEventKind;
    struct Frame {
        std::vector<InputEvent> events;
        PointerState expected;
    };
    const std::vector<Frame> frames = {
        {{PointerEvent(K::PointerMove, 10, 20)}, {false, false, false}},
        {{PointerEvent(K::PointerDown, 100, 200)}, {true, true, false}},
        {{}, {false, true, false}},
        {{PointerEvent(K::PointerMove, 150, 250)}, {false, true, false}},
        {{PointerEvent(K::PointerUp, 160, 260)}, {false, false, true}},
        {{}, {false, false, false}},
        // A tap inside one frame is seen as both pressed and released, and not held.
        {{PointerEvent(K::PointerDown, 5, 6), PointerEvent(K::PointerUp, 5, 6)}, {true, false, true}},
        {{}, {false, false, false}},
        // Released and pressed again within one frame: both transitions, and held again.
        {{PointerEvent(K::PointerDown, 1, 1)}, {true, true, false}},
        {{PointerEvent(K::PointerUp, 1, 1), PointerEvent(K::PointerDown, 2, 2)}, {true, true, true}},
    };
    Input input;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        input.NewFrame(frames[i].events);
        ExpectPointer(input, frames[i].expected);
        // Frame 4 is the release at (160, 260). The last move was to (150, 250), so this shows
        // that a release also updates the position.
        if (i == 4) {
            EXPECT_EQ(input.PointerPosition(), Vector2(160, 260));
        }
    }
}

TEST(Input, FirstFingerIsThePrimaryPointer) {
    using K = InputEventKind;
    Input input;
    std::vector<InputEvent> frame1{Finger(K::TouchDown, 7, 30, 40), Finger(K::TouchDown, 9, 300, 400)};
    input.NewFrame(frame1);
    ExpectPointer(input, {true, true, false});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.PointerPosition(), Vector2(30, 40));

    // Finger 9 moves first in the list, yet the pointer must follow finger 7: what counts is who
    // touched first, not the order of events within a frame.
    std::vector<InputEvent> frame2{Finger(K::TouchMove, 9, 310, 410), Finger(K::TouchMove, 7, 35, 45)};
    input.NewFrame(frame2);
    EXPECT_EQ(input.PointerPosition(), Vector2(35, 45));  // the second finger does not steer the pointer
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);

    std::vector<InputEvent> frame3{Finger(K::TouchUp, 7, 35, 45)};
    input.NewFrame(frame3);
    ExpectPointer(input, {false, false, true});
    EXPECT_EQ(input.TouchCount(), 2);  // the lifted finger is still listed in the frame it ended
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // Finger 9 sent no event this frame, so it is listed as Stationary rather than keeping Moved
    // from the frame before.
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);

    input.NewFrame({});
    // The ended touch drops out a frame late, and finger 9 moves up to index 0. It does not take
    // over as the pointer, as the three false flags below show.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 9);
    ExpectPointer(input, {false, false, false});
    EXPECT_EQ(input.GetTouch(5).fingerId, 0);  // out of range reads as no touch
}

TEST(Input, KeysGoDownAreHeldAndGoUp) {
    using K = InputEventKind;
    Input input;
    std::vector<InputEvent> press{KeyEvent(K::KeyDown, "Return"), KeyEvent(K::KeyDown, "Left")};
    input.NewFrame(press);
    EXPECT_TRUE(input.KeyDownThisFrame("Return"));
    EXPECT_TRUE(input.KeyHeld("Left"));
    EXPECT_FALSE(input.KeyDownThisFrame("return"));  // names are exact

    // The window repeats a held key: it is not pressed again.
    std::vector<InputEvent> repeat{KeyEvent(K::KeyDown, "Left"), KeyEvent(K::KeyUp, "Return")};
    input.NewFrame(repeat);
    EXPECT_FALSE(input.KeyDownThisFrame("Left"));
    EXPECT_TRUE(input.KeyHeld("Left"));
    EXPECT_TRUE(input.KeyUpThisFrame("Return"));
    EXPECT_FALSE(input.KeyHeld("Return"));

    // Pressed and released inside one frame.
    std::vector<InputEvent> tap{KeyEvent(K::KeyDown, "R"), KeyEvent(K::KeyUp, "R")};
    input.NewFrame(tap);
    EXPECT_TRUE(input.KeyDownThisFrame("R"));
    EXPECT_TRUE(input.KeyUpThisFrame("R"));
    EXPECT_FALSE(input.KeyHeld("R"));
    // Return was released in the frame before, so its up transition must be gone by now.
    EXPECT_FALSE(input.KeyUpThisFrame("Return"));
}

}  // namespace
}  // namespace velmora
