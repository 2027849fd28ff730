#pragma once
// A replay: scripted input, one event per line, seconds from the start of the run and pixels from
// the bottom-left of the window:
//     # comment (a '#' at the start of a word runs to the end of the line)
//     0.5 down 360 400      pointer pressed at (360, 400)
//     0.6 move 380 420
//     0.7 up 380 420
//     1.0 key Return        pressed, and released one frame later
//     2.0 keydown Left      held ...
//     2.5 keyup Left        ... until here
//     3.0 tap bt_play       a press at the centre of the shown button at that UI path, released one
//                           frame later (the path is found when the line plays: see UISystem)
// Key names are the window system's names and may contain spaces ("Left Shift").
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class ReplayAction { Down, Move, Up, Key, KeyDown, KeyUp, Tap };

struct ReplayEntry {
    double seconds = 0.0;
    ReplayAction action = ReplayAction::Move;
    float x = 0.0f, y = 0.0f;  // pointer actions
    std::string key;           // key actions; the button's path for a tap
    bool operator==(const ReplayEntry&) const = default;
};

// A bad line of a replay; what() reads "file:line: reason".
class ReplayParseError : public std::runtime_error {
  public:
    ReplayParseError(const std::string& file, int line, const std::string& reason);
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] int line() const { return line_; }

  private:
    std::string file_;
    int line_;
};

class ReplayScript {
  public:
    // Bounds on what a replay may hold; past them it is an error, not a long wait.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr std::size_t kMaxLineBytes = 1024;
    static constexpr std::size_t kMaxKeyNameBytes = 64;

    ReplayScript() = default;
    explicit ReplayScript(std::vector<ReplayEntry> entries) : entries_(std::move(entries)) {}

    // Throws ReplayParseError naming fileNameForErrors and the line for an unknown action, a bad or
    // negative time, a time earlier than the line before, a bad coordinate, a missing key name or
    // text left over, a line longer than kMaxLineBytes, a key name longer than kMaxKeyNameBytes or
    // a NUL byte.
    [[nodiscard]] static ReplayScript Parse(std::string_view text, std::string_view fileNameForErrors);
    // Reads and parses a file; an unreadable file, a folder or one larger than kMaxFileBytes is a
    // ReplayParseError at line 0.
    [[nodiscard]] static ReplayScript Load(const std::filesystem::path& path);

    [[nodiscard]] const std::vector<ReplayEntry>& entries() const { return entries_; }
    // Seconds of the last event (0 for an empty script).
    [[nodiscard]] double Duration() const { return entries_.empty() ? 0.0 : entries_.back().seconds; }

  private:
    std::vector<ReplayEntry> entries_;
};

// The action's word in a replay line.
[[nodiscard]] std::string_view ReplayActionName(ReplayAction action);

}  // namespace velmora
