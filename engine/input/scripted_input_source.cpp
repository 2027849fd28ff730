/*
 * Hands out a replay's entries as input events, a call at a time, as the run's clock reaches them.
 * Each call first sends the releases owed from the previous call, then walks on from next_ while
 * entries are due. A key or tap line gives its press now and leaves its release for the next call,
 * so the caller should ask once per frame.
 */
#include "engine/input/scripted_input_source.h"

#include <cstdio>

namespace velmora {

std::vector<InputEvent> ScriptedInputSource::EventsUntil(double seconds) {
    std::vector<InputEvent> events;
    // Releases go out before new presses. If "key R" plays in two frames running, the second call
    // gives R up and then R down; the other way round, Input would ignore the press as a repeat.
    for (std::string& key : pendingReleases_) {
        InputEvent release;
        release.kind = InputEventKind::KeyUp;
        release.key = std::move(key);
        events.push_back(std::move(release));
    }
    pendingReleases_.clear();
    if (pendingTapRelease_) {
        InputEvent release;
        release.kind = InputEventKind::PointerUp;
        release.x = pendingTapRelease_->x;
        release.y = pendingTapRelease_->y;
        events.push_back(std::move(release));
        pendingTapRelease_.reset();
    }
    // After a failed tap no more entries play, but the releases above still go out, so a key
    // pressed before it does not stay down.
    if (!error_.empty()) return events;

    const std::vector<ReplayEntry>& entries = script_.entries();
    for (; next_ < entries.size() && entries[next_].seconds <= seconds; ++next_) {
        const ReplayEntry& entry = entries[next_];
        InputEvent e;
        e.x = entry.x;
        e.y = entry.y;
        e.key = entry.key;
        switch (entry.action) {
            case ReplayAction::Down:
                e.kind = InputEventKind::PointerDown;
                break;
            case ReplayAction::Move:
                e.kind = InputEventKind::PointerMove;
                break;
            case ReplayAction::Up:
                e.kind = InputEventKind::PointerUp;
                break;
            case ReplayAction::Key:
                e.kind = InputEventKind::KeyDown;
                pendingReleases_.push_back(entry.key);
                break;
            case ReplayAction::KeyDown:
                e.kind = InputEventKind::KeyDown;
                break;
            case ReplayAction::KeyUp:
                e.kind = InputEventKind::KeyUp;
                break;
            case ReplayAction::Tap: {
                // This text stands when no resolver is set; a resolver can replace it with its own
                // reason.
                std::string why = "nothing finds buttons in this run";
                std::optional<Vector2> at = resolveTap_ ? resolveTap_(entry.key, why) : std::nullopt;
                if (!at) {
                    char when[32];
                    std::snprintf(when, sizeof when, "%g", entry.seconds);
                    error_ = std::string("replay: ") + when + " tap " + entry.key + ": " + why;
                    // Events gathered earlier in this call are still returned, and next_ stays on
                    // the failed line.
                    return events;
                }
                e.kind = InputEventKind::PointerDown;
                e.x = at->x;
                e.y = at->y;
                e.key.clear();
                pendingTapRelease_ = *at;
                break;
            }
        }
        events.push_back(std::move(e));
        // The tap's release is due next frame; later lines wait until it has gone out.
        if (entry.action == ReplayAction::Tap) {
            // The break skips the loop's own increment, and without this one the same tap would
            // play again on the next call.
            ++next_;
            break;
        }
    }
    return events;
}

}  // namespace velmora
