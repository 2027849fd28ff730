#pragma once
// What the player is doing this frame: the primary pointer, the touches and the keys. The frame loop
// feeds it once per frame with the events that arrived (from the window or a replay) and everything
// reads the same answers until the next frame.
//
// The primary pointer is the mouse (its button 0) or the first finger that touched while no other
// finger was down. Positions are pixels from the bottom-left of the window, y up.
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/replay_recorder.h"
#include "engine/input/replay_script.h"
#include "engine/input/scripted_input_source.h"

namespace velmora {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Starts a new frame: forgets last frame's transitions, then applies the events in order.
    void NewFrame(std::span<const InputEvent> events);

    // A press and a release within one frame read as both down and up this frame (and not held).
    [[nodiscard]] bool PointerDownThisFrame() const { return pointerDown_; }
    [[nodiscard]] bool PointerHeld() const { return pointerHeld_; }
    [[nodiscard]] bool PointerUpThisFrame() const { return pointerUp_; }
    [[nodiscard]] Vector2 PointerPosition() const { return pointerPosition_; }

    // Touches in the order they began; one that ended this frame is still listed, as Ended.
    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    // Touch i, or a default touch when there is none: callers read touch 0 without checking.
    [[nodiscard]] Touch GetTouch(int i) const;

    // Keys by their window-system name, exactly: "Return", "Escape", "Space", "Left", "R", "1".
    // A key held down and repeating does not go down again.
    [[nodiscard]] bool KeyDownThisFrame(std::string_view key) const { return Has(keysDown_, key); }
    [[nodiscard]] bool KeyHeld(std::string_view key) const { return Has(keysHeld_, key); }
    [[nodiscard]] bool KeyUpThisFrame(std::string_view key) const { return Has(keysUp_, key); }

    // Set once the window has been asked to close; stays set.
    [[nodiscard]] bool QuitRequested() const { return quit_; }
    // The window's size in pixels as last reported; zero until a resize event arrives.
    [[nodiscard]] bool ResizedThisFrame() const { return resized_; }
    [[nodiscard]] int windowWidth() const { return width_; }
    [[nodiscard]] int windowHeight() const { return height_; }

  private:
    void Apply(const InputEvent& e);
    void PointerPress(Vector2 at);
    void PointerRelease(Vector2 at);
    [[nodiscard]] Touch* FindTouch(int fingerId);
    using KeySet = std::set<std::string, std::less<>>;  // any number of keys held stays cheap
    [[nodiscard]] static bool Has(const KeySet& keys, std::string_view key);

    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vector2 pointerPosition_{0, 0};
    static constexpr int kNoFinger = -1;
    int primaryFinger_ = kNoFinger;
    std::vector<Touch> touches_;
    KeySet keysDown_, keysHeld_, keysUp_;
    bool quit_ = false, resized_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace velmora
