#include "engine/input/scripted_input_source.h"

namespace velmora {

std::vector<InputEvent> ScriptedInputSource::EventsUntil(double seconds) {
    std::vector<InputEvent> events;
    for (std::string& key : pendingReleases_) {
        InputEvent release;
        release.kind = InputEventKind::KeyUp;
        release.key = std::move(key);
        events.push_back(std::move(release));
    }
    pendingReleases_.clear();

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
        }
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace velmora
