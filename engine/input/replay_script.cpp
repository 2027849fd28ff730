/*
 * Reads replay text into a list of entries ordered by time, stopping with an exception at the
 * first bad line. Load checks the path and reads the file up to a size bound, then hands the text
 * to Parse. Parse cuts off one line at a time, strips its comment, takes the time and the action
 * word from the front, and reads what is left as that action requires. The small text helpers work
 * on views into the caller's text, so nothing is copied until a key name or path is stored in an
 * entry.
 */
#include "engine/input/replay_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>

namespace velmora {

namespace {

// One table serves both directions: Parse looks up a word and ReplayActionName looks up a value.
// An action left out here could not be parsed and would be named "?".
constexpr std::array<std::pair<ReplayAction, std::string_view>, 7> kActionNames{{
    {ReplayAction::Down, "down"},
    {ReplayAction::Move, "move"},
    {ReplayAction::Up, "up"},
    {ReplayAction::Key, "key"},
    {ReplayAction::KeyDown, "keydown"},
    {ReplayAction::KeyUp, "keyup"},
    {ReplayAction::Tap, "tap"},
}};

// The newline is left out because Parse has already cut the text there. '\r' is included, so files
// with Windows line ends read the same.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Cuts the line at a '#' that starts a word.
std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

// Takes the next whitespace-separated word off the front of `rest`.
std::string_view NextWord(std::string_view& rest) {
    // Leading space is gone before the word is measured, so an empty result means that nothing is
    // left on the line.
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

template <class T>
bool ParseNumber(std::string_view word, T& out) {
    if (word.empty()) return false;
    // from_chars does not accept a leading plus sign, so "+1.5" needs it removed first.
    if (word.front() == '+') word.remove_prefix(1);
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be used up, so "12px" fails. from_chars also reads "inf" and "nan" as
    // numbers, and isfinite turns those away.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

}  // namespace

ReplayParseError::ReplayParseError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason), file_(file), line_(line) {}

std::string_view ReplayActionName(ReplayAction action) {
    for (const auto& [a, name] : kActionNames)
        if (a == action) return name;
    return "?";
}

ReplayScript ReplayScript::Parse(std::string_view text, std::string_view fileNameForErrors) {
    const std::string file(fileNameForErrors);
    std::vector<ReplayEntry> entries;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t newline = text.find('\n');
        // Without a newline left, substr takes all that remains, so a last line with no line end
        // is still parsed.
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;
        // It always throws, so code after a check can rely on the check having passed, as where
        // `known` is dereferenced below.
        auto fail = [&](const std::string& reason) { throw ReplayParseError(file, lineNumber, reason); };
        // Measured before the comment is cut, so a long comment counts as well.
        if (line.size() > kMaxLineBytes)
            fail("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        if (line.find('\0') != std::string_view::npos) fail("the line holds a NUL byte: not a replay");

        std::string_view rest = Trim(StripComment(line));
        if (rest.empty()) continue;

        ReplayEntry entry;
        std::string_view timeWord = NextWord(rest);
        if (!ParseNumber(timeWord, entry.seconds))
            fail(std::string(1, '\'').append(timeWord).append("' is not a time in seconds"));
        if (entry.seconds < 0) fail("time " + std::string(timeWord) + " is before the start of the run");
        // Equal times are allowed and keep their line order. The order matters later: playback
        // stops at the first entry not yet due, and Duration reads the last entry.
        if (!entries.empty() && entry.seconds < entries.back().seconds)
            fail("time " + std::string(timeWord) + " is earlier than the line before");

        std::string_view actionWord = NextWord(rest);
        if (actionWord.empty())
            fail("missing action after the time (down, move, up, key, keydown, keyup, tap)");
        auto known = std::find_if(kActionNames.begin(), kActionNames.end(),
                                  [&](const auto& a) { return a.second == actionWord; });
        if (known == kActionNames.end()) fail("unknown action '" + std::string(actionWord) + "'");
        entry.action = known->first;

        switch (entry.action) {
            case ReplayAction::Down:
            case ReplayAction::Move:
            case ReplayAction::Up: {
                std::string_view xWord = NextWord(rest), yWord = NextWord(rest);
                // Words are taken from the front, so a missing x leaves y empty too and this one
                // test covers both.
                if (yWord.empty()) fail(std::string(actionWord) + " needs x and y in pixels");
                if (!ParseNumber(xWord, entry.x)) fail("'" + std::string(xWord) + "' is not a pixel x");
                if (!ParseNumber(yWord, entry.y)) fail("'" + std::string(yWord) + "' is not a pixel y");
                if (!Trim(rest).empty())
                    fail("unexpected '" + std::string(Trim(rest)) + "' after the position");
                break;
            }
            case ReplayAction::Key:
            case ReplayAction::KeyDown:
            case ReplayAction::KeyUp:
                // The rest of the line is the name, inner spaces included: "1.0 key Left Shift"
                // gives "Left Shift".
                entry.key = std::string(Trim(rest));
                if (entry.key.empty()) fail(std::string(actionWord) + " needs a key name");
                if (entry.key.size() > kMaxKeyNameBytes)
                    fail("the key name is longer than " + std::to_string(kMaxKeyNameBytes) + " bytes");
                break;
            case ReplayAction::Tap:
                entry.key = std::string(Trim(rest));
                if (entry.key.empty()) fail("tap needs the path of a button");
                if (entry.key.find_first_of(" \t") != std::string::npos)
                    fail("unexpected text after the path '" +
                         entry.key.substr(0, entry.key.find_first_of(" \t")) + "'");
                break;
        }
        entries.push_back(std::move(entry));
    }
    return ReplayScript(std::move(entries));
}

ReplayScript ReplayScript::Load(const std::filesystem::path& path) {
    std::error_code ec;
    // On some systems a folder opens like a file and fails only when read, so it is ruled out
    // first. The error_code form does not throw for a missing path, which then fails at the open
    // below.
    if (std::filesystem::is_directory(path, ec))
        throw ReplayParseError(path.string(), 0, "is a folder, not a replay");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayParseError(path.string(), 0, "cannot open the replay");
    // Read in pieces up to the bound, so an endless file (a device) stops there.
    std::string text;
    char buffer[1 << 16];
    // The last read usually comes up short and marks the stream as failed, yet it has filled part
    // of the buffer. Testing gcount keeps those bytes; the read after it yields none and ends the
    // loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes)
            throw ReplayParseError(
                path.string(), 0,
                "the replay is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    }
    return Parse(text, path.string());
}

}  // namespace velmora
