#pragma once
// Plays a replay back as raw input events. The frame loop asks, each frame, for the events due by
// the run's current time; with a fixed frame time the same script gives the same frames every run.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/replay_script.h"

namespace velmora {

class ScriptedInputSource {
  public:
    explicit ScriptedInputSource(ReplayScript script) : script_(std::move(script)) {}

    // Finds where a tap's path is on screen now (pixels), or says why it cannot.
    using TapResolver = std::function<std::optional<Vector2>(const std::string& path, std::string& error)>;
    void SetTapResolver(TapResolver resolver) { resolveTap_ = std::move(resolver); }
    // Set when a tap could not be played; the script stops there.
    [[nodiscard]] const std::string& error() const { return error_; }

    // The events due at or before `seconds` not handed out yet, in script order. A "key" line's press
    // comes with its frame and its release with the next call, so the game sees the key down for
    // exactly one frame; a tap's pointer press and release likewise.
    [[nodiscard]] std::vector<InputEvent> EventsUntil(double seconds);
    // Everything handed out, releases included.
    [[nodiscard]] bool Finished() const {
        return !error_.empty() ||
               (next_ >= script_.entries().size() && pendingReleases_.empty() && !pendingTapRelease_);
    }
    [[nodiscard]] const ReplayScript& script() const { return script_; }

  private:
    ReplayScript script_;
    std::size_t next_ = 0;
    std::vector<std::string> pendingReleases_;
    std::optional<Vector2> pendingTapRelease_;
    TapResolver resolveTap_;
    std::string error_;
};

}  // namespace velmora
