#pragma once
// Plays a replay back as raw input events. The frame loop asks, each frame, for the events due by
// the run's current time; with a fixed frame time the same script gives the same frames every run.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/replay_script.h"

namespace velmora {

class ScriptedInputSource {
  public:
    explicit ScriptedInputSource(ReplayScript script) : script_(std::move(script)) {}

    // The events due at or before `seconds` not handed out yet, in script order. A "key" line's press
    // comes with its frame and its release with the next call, so the game sees the key down for
    // exactly one frame.
    [[nodiscard]] std::vector<InputEvent> EventsUntil(double seconds);
    // Everything handed out, releases included.
    [[nodiscard]] bool Finished() const {
        return next_ >= script_.entries().size() && pendingReleases_.empty();
    }
    [[nodiscard]] const ReplayScript& script() const { return script_; }

  private:
    ReplayScript script_;
    std::size_t next_ = 0;
    std::vector<std::string> pendingReleases_;
};

}  // namespace velmora
