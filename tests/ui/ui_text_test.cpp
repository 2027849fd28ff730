// Word wrap, with every character one unit wide so the breaks can be read off the table.
#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/ui/ui.h"

namespace velmora {
namespace {

float Characters(std::string_view line) {
    return static_cast<float>(DecodeUtf8(line).size());
}

TEST(UITextWrapTest, LinesBreakAtSpacesToFitAndLongWordsWhereTheyMust) {
    struct Case {
        const char* text;
        float width;
        const char* lines;
    } cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"exactly10c", 10, "exactly10c"},
        {"the quick brown fox", 10, "the quick\nbrown fox"},
        {"the quick brown fox jumps", 9, "the quick\nbrown fox\njumps"},
        {"a  b", 3, "a\nb"},
        {"a supercalifragilistic", 10, "a\nsupercalif\nragilistic"},
        {"one\ntwo three four", 9, "one\ntwo three\nfour"},
        {"h\xC3\xA9llo w\xC3\xB6rld", 5, "h\xC3\xA9llo\nw\xC3\xB6rld"},  // characters, not bytes
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\n\xC3\xA9"},   // never inside a character
        {"wide", 0.5f, "w\ni\nd\ne"},                                    // at least one per line
        {"no width", 0, "no width"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(c.text, c.width, Characters), c.lines) << "\"" << c.text << "\" in " << c.width;
}

}  // namespace
}  // namespace velmora
