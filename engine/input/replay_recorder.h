#pragma once
// Writes what the player did as a replay (see replay_script.h), so a session can be played back
// headless. Pointer presses, moves and releases and key presses and releases are kept; touches,
// resizes and quitting are not part of a replay.
#include <filesystem>
#include <span>
#include <string>

#include "engine/input/input_event.h"

namespace velmora {

class ReplayRecorder {
  public:
    // `seconds` is the run's time when the event arrived.
    void Record(double seconds, const InputEvent& event);
    void Record(double seconds, std::span<const InputEvent> events);

    // The replay so far. Numbers are written in their shortest exact form, so parsing gives back
    // exactly the recorded times and positions.
    [[nodiscard]] const std::string& Text() const { return text_; }
    // Writes the replay; returns false when the file cannot be written.
    [[nodiscard]] bool Save(const std::filesystem::path& path) const;

  private:
    std::string text_ = "# seconds action x y | seconds key-action name\n";
    double lastSeconds_ = 0.0;
};

}  // namespace velmora
