/*
 * Splits the text at its own line breaks and fills each paragraph greedily, word by word, keeping
 * one open line that Emit writes out once the next word no longer fits.
 */
#include "engine/ui/ui_text_wrap.h"

#include <vector>

#include "engine/core/utf8.h"

namespace velmora {

namespace {

struct Wrapper {
    float maxWidth;
    const std::function<float(std::string_view)>& width;
    std::string out;

    void Emit(std::string_view line) {
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        if (emitted) out += '\n';
        out += line;
        emitted = true;
    }
    // Cuts a word wider than a line into pieces that fit; returns the last, still open piece.
    std::string BreakWord(std::string word) {
        // At width 4 with one unit per character, "abcdefghij" emits "abcd" and "efgh" and returns
        // "ij", which the next word may still join.
        while (width(word) > maxWidth) {
            std::size_t fit = Utf8At(word, 0);  // at least one character per line
            for (std::size_t next = fit; next < word.size();) {
                const std::size_t after = next + Utf8At(word, next);
                if (width(std::string_view(word).substr(0, after)) > maxWidth) break;
                fit = next = after;
            }
            // A single character wider than the line stays as the open piece; emitting it here
            // would leave an empty line after it.
            if (fit >= word.size()) break;
            Emit(std::string_view(word).substr(0, fit));
            word.erase(0, fit);
        }
        return word;
    }
    void Paragraph(std::string_view text) {
        std::string line;
        bool started = false;
        std::size_t at = 0;
        for (;;) {
            const std::size_t space = text.find(' ', at);
            const std::string_view word =
                text.substr(at, space == std::string_view::npos ? text.npos : space - at);
            // A flag marks the first word, not an empty line, so that a leading space in the text
            // is kept.
            if (!started) {
                line = BreakWord(std::string(word));
                started = true;
            } else {
                std::string candidate = line + ' ' + std::string(word);
                if (width(candidate) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    Emit(line);
                    line = BreakWord(std::string(word));
                }
            }
            if (space == std::string_view::npos) break;
            at = space + 1;
        }
        // Runs for an empty paragraph too, which keeps blank lines in place.
        Emit(line);
    }
    // Kept apart from out being empty, because the first line can be empty: a text that starts
    // with a line break must keep it.
    bool emitted = false;
};

}  // namespace

std::string WrapText(std::string_view text, float maxWidth,
                     const std::function<float(std::string_view)>& width) {
    // The negated test also catches a NaN width, which no comparison below could handle.
    if (!(maxWidth > 0.0f)) return std::string(text);
    Wrapper w{maxWidth, width, {}};
    std::size_t at = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', at);
        w.Paragraph(text.substr(at, nl == std::string_view::npos ? text.npos : nl - at));
        if (nl == std::string_view::npos) break;
        at = nl + 1;
    }
    return w.out;
}

}  // namespace velmora
