/*
 * Builds a replay as text in memory, one line per accepted event, and writes it to a file on
 * request. Each event is mapped to an action word, checked for values the format cannot carry,
 * given a time no earlier than the last one written, and appended. Events that fail a check are
 * dropped before anything is appended, so no partial line is left behind.
 */
#include "engine/input/replay_recorder.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace velmora {

namespace {

template <class T>
void AppendNumber(std::string& out, T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// A name the replay reader would read back differently (a comment mark starting a word, a line
// break, spaces at the ends) cannot be replayed.
bool Replayable(const std::string& key) {
    if (key.empty() || key.front() == ' ' || key.back() == ' ') return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '\n' || key[i] == '\r' || key[i] == '\t') return false;
        // A '#' inside a word is kept, because the reader starts a comment only at the start of a
        // word: "a#b" passes and "a #b" does not.
        if (key[i] == '#' && (i == 0 || key[i - 1] == ' ')) return false;
    }
    return true;
}

}  // namespace

void ReplayRecorder::Record(double seconds, const InputEvent& event) {
    const char* action = nullptr;
    bool pointer = true;
    switch (event.kind) {
        case InputEventKind::PointerDown:
            action = "down";
            break;
        case InputEventKind::PointerMove:
            action = "move";
            break;
        case InputEventKind::PointerUp:
            action = "up";
            break;
        case InputEventKind::KeyDown:
            action = "keydown";
            pointer = false;
            break;
        case InputEventKind::KeyUp:
            action = "keyup";
            pointer = false;
            break;
        default:
            return;
    }
    if (!pointer && !Replayable(event.key)) return;
    if (pointer && !(std::isfinite(event.x) && std::isfinite(event.y))) return;
    // A replay's times never go backwards, whatever clock the caller had.
    if (std::isfinite(seconds) && seconds > lastSeconds_) lastSeconds_ = seconds;
    // Times 0.5, 0.4 and 0.7 are written as 0.5, 0.5 and 0.7. A time that is not finite repeats
    // the last one too.
    AppendNumber(text_, lastSeconds_);
    text_ += ' ';
    text_ += action;
    text_ += ' ';
    if (pointer) {
        AppendNumber(text_, event.x);
        text_ += ' ';
        AppendNumber(text_, event.y);
    } else {
        text_ += event.key;
    }
    text_ += '\n';
}

void ReplayRecorder::Record(double seconds, std::span<const InputEvent> events) {
    for (const InputEvent& e : events) Record(seconds, e);
}

bool ReplayRecorder::Save(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text_;
    // Buffered text must go out before the state is read, or a write that fails late, as on a full
    // disk, would go unreported. A file that did not open also gives false.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace velmora
