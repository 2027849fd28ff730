/*
 * Turns each frame's batch of raw events into state that holds still until the next batch.
 * NewFrame first drops the previous frame's transitions, then applies the events in order, so a
 * later event sees the effect of an earlier one. Mouse events and the primary finger's touches go
 * through the same press and release helpers, which lets callers read one pointer for both.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace velmora {

void Input::NewFrame(std::span<const InputEvent> events) {
    pointerDown_ = pointerUp_ = resized_ = false;
    keysDown_.clear();
    keysUp_.clear();
    // An ended touch stays listed for the rest of its frame and leaves here. The erase must come
    // before the loop below, which would otherwise turn it back into a Stationary touch that stays
    // in the list.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
    for (const InputEvent& e : events) Apply(e);
}

void Input::Apply(const InputEvent& e) {
    Vector2 at{e.x, e.y};
    switch (e.kind) {
        case InputEventKind::PointerDown:
            PointerPress(at);
            break;
        case InputEventKind::PointerMove:
            pointerPosition_ = at;
            break;
        case InputEventKind::PointerUp:
            PointerRelease(at);
            break;
        case InputEventKind::TouchDown: {
            if (Touch* t = FindTouch(e.fingerId)) {
                // A finger that touches again without a release we saw: treat it as a fresh touch.
                t->position = at;
                t->phase = TouchPhase::Began;
            } else {
                touches_.push_back({e.fingerId, at, TouchPhase::Began});
            }
            // One finger at a time drives the pointer. A second finger, or a touch while the mouse
            // is held, is listed but does not move it. When the primary finger lifts, one still
            // resting does not take over.
            if (primaryFinger_ == kNoFinger && !pointerHeld_) {
                primaryFinger_ = e.fingerId;
                PointerPress(at);
            }
            break;
        }
        case InputEventKind::TouchMove:
            if (Touch* t = FindTouch(e.fingerId)) {
                t->position = at;
                // Only Stationary becomes Moved, so a finger that lands and moves within one batch
                // still reads as Began.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            if (e.fingerId == primaryFinger_) pointerPosition_ = at;
            break;
        case InputEventKind::TouchUp:
            if (Touch* t = FindTouch(e.fingerId)) {
                t->position = at;
                t->phase = TouchPhase::Ended;
            }
            if (e.fingerId == primaryFinger_) {
                primaryFinger_ = kNoFinger;
                PointerRelease(at);
            }
            break;
        case InputEventKind::KeyDown:
            if (e.key.empty() || !keysHeld_.insert(e.key).second) break;
            keysDown_.insert(e.key);
            break;
        case InputEventKind::KeyUp:
            // A release without a recorded press is ignored, so keysUp_ holds only keys that were
            // held.
            if (keysHeld_.erase(e.key) == 0) break;
            keysUp_.insert(e.key);
            break;
        case InputEventKind::Quit:
            quit_ = true;
            break;
        case InputEventKind::Resize:
            resized_ = true;
            width_ = e.width;
            height_ = e.height;
            break;
    }
}

void Input::PointerPress(Vector2 at) {
    pointerPosition_ = at;
    if (pointerHeld_) return;  // a second press without a release is the same press
    pointerHeld_ = true;
    pointerDown_ = true;
}

void Input::PointerRelease(Vector2 at) {
    pointerPosition_ = at;
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    pointerUp_ = true;
}

Touch Input::GetTouch(int i) const {
    if (i < 0 || i >= TouchCount()) return {};
    return touches_[static_cast<size_t>(i)];
}

// The result points into touches_ and goes stale once that vector changes size.
Touch* Input::FindTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

bool Input::Has(const KeySet& keys, std::string_view key) {
    return keys.find(key) != keys.end();
}

}  // namespace velmora
