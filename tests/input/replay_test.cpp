/*
 * Checks the path of a scripted input session: text is parsed into timed entries, a
 * ScriptedInputSource hands their events out as time advances, and a ReplayRecorder writes events
 * back as text. The source is pulled with growing times, and each call gives only what has come
 * due since the last one. Bad text is expected to throw a ReplayParseError, while a tap that fails
 * during play leaves its message in the source. Some tests pass the events on to Input to see what
 * a frame would report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"

namespace velmora {
namespace {

// The text mixes a comment line, a blank line, indentation, a trailing comment and a \r\n ending,
// none of which may leak into the entries. Key names keep their inner space, as in "Left Shift".
TEST(ReplayScript, ParsesEveryAction) {
    const char* text =
        "# a short session\n"
        "\n"
        "0.5 down 360 400\n"
        "  0.6 move 380.5 420   # trailing comment\n"
        "0.7 up 380.5 420\r\n"
        "1 key Return\n"
        "2 keydown Left Shift\n"
        "2.5 keyup Left Shift\n"
        "3 tap containPlanet/Content/8\n";
    ReplayScript script = ReplayScript::Parse(text, "session.replay");
    const std::vector<ReplayEntry> expected{
        {0.5, ReplayAction::Down, 360, 400, ""},
        {0.6, ReplayAction::Move, 380.5f, 420, ""},
        {0.7, ReplayAction::Up, 380.5f, 420, ""},
        {1.0, ReplayAction::Key, 0, 0, "Return"},
        {2.0, ReplayAction::KeyDown, 0, 0, "Left Shift"},
        {2.5, ReplayAction::KeyUp, 0, 0, "Left Shift"},
        {3.0, ReplayAction::Tap, 0, 0, "containPlanet/Content/8"},
    };
    EXPECT_EQ(script.entries(), expected);
    // The duration is the time of the last entry, here the tap at 3 s.
    EXPECT_EQ(script.Duration(), 3.0);
}

TEST(ReplayScript, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"0.5 down 1 2\nsoon down 1 2\n", 2, "not a time"},
        {"# header\n\n-1 down 1 2\n", 3, "before the start"},
        {"2 down 1 2\n1 up 1 2\n", 2, "earlier than the line before"},
        {"0.5 press 1 2\n", 1, "unknown action 'press'"},
        {"0.5\n", 1, "missing action"},
        {"0.5 down 1\n", 1, "needs x and y"},
        {"0.5 move 1 abc\n", 1, "not a pixel y"},
        {"0.5 up 1 2 3\n", 1, "unexpected '3'"},
        {"0.5 key   # no name\n", 1, "needs a key name"},
        {"0.5 down nan 2\n", 1, "not a pixel x"},
        {"0.5 tap\n", 1, "tap needs the path of a button"},
        {"0.5 tap bt_play now\n", 1, "unexpected text after the path 'bt_play'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)ReplayScript::Parse(c.text, "bad.replay");
            // Reached only if Parse did not throw; without it a bad line that is accepted would
            // pass unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const ReplayParseError& e) {
            EXPECT_EQ(e.file(), "bad.replay");
            EXPECT_EQ(e.line(), c.line);
            std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with, for example, "bad.replay:3: ".
            EXPECT_EQ(what.rfind("bad.replay:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
}

// A tap is found when it plays: a press at the button's centre that frame, its release the next,
// and the lines after it wait for the release. A tap that finds no button stops the script there.
TEST(ScriptedInputSource, ATapPressesWhereItsButtonIsNowAndAMissingOneStopsTheScript) {
    // The second line shares the tap's time of 0.01, so it shows whether a line that is already
    // due still waits for the tap's release.
    ScriptedInputSource source(
        ReplayScript::Parse("0.01 tap bt_play\n0.01 down 5 5\n0.5 tap bt_gone\n", "t"));
    std::vector<std::string> asked;
    // The resolver notes each path it is asked for, then either gives a position or fills in the
    // error and returns nothing.
    source.SetTapResolver([&](const std::string& path, std::string& error) -> std::optional<Vector2> {
        asked.push_back(path);
        if (path == "bt_play") return Vector2{100, 200};
        error = "no \"bt_gone\" there";
        return std::nullopt;
    });
    auto kinds = [](const std::vector<InputEvent>& events) {
        std::string out;
        for (const InputEvent& e : events)
            out += e.kind == InputEventKind::PointerDown
                       ? "down@" + std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) + ";"
                   : e.kind == InputEventKind::PointerUp
                       ? "up@" + std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) + ";"
                       : "other;";
        return out;
    };
    // Only the press comes out, although "down 5 5" was due at 0.01 as well: the tap's release
    // must come first, in the next call.
    EXPECT_EQ(kinds(source.EventsUntil(0.02)), "down@100,200;");
    EXPECT_EQ(kinds(source.EventsUntil(0.03)), "up@100,200;down@5,5;");
    EXPECT_TRUE(source.error().empty());
    // The failed tap produces no event at all. Its text goes into error() together with the script
    // line's time and path, and the source counts as finished.
    EXPECT_EQ(kinds(source.EventsUntil(1.0)), "");
    EXPECT_EQ(source.error(), "replay: 0.5 tap bt_gone: no \"bt_gone\" there");
    EXPECT_TRUE(source.Finished());
    // Each path was looked up once, in playing order.
    EXPECT_EQ(asked, (std::vector<std::string>{"bt_play", "bt_gone"}));
}

TEST(ReplayScript, BinaryOversizedOrMissingInputIsRefused) {
    struct Case {
        std::string text;
        const char* fragment;
    };
    // The explicit length of 16 keeps the NUL inside the first string; built from the literal
    // alone it would end at "Re". The last case is only 12 + 200 bytes before its newline, well
    // under the 1024-byte line limit, so it must be the key name's own limit that refuses it.
    const Case cases[] = {
        {std::string("0.5 key Re\0turn\n", 16), "NUL byte"},
        {"0.5 key " + std::string(10 << 20, 'x') + "\n", "longer than 1024 bytes"},
        {"0.5 keydown " + std::string(200, 'k') + "\n", "key name is longer"},
    };
    for (const Case& c : cases) {
        try {
            (void)ReplayScript::Parse(c.text, "bad.replay");
            ADD_FAILURE() << "parsed " << c.fragment;
        } catch (const ReplayParseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // A directory, a device that never ends and a path that does not exist. Load has to refuse the
    // second without trying to read it to its end.
    for (const char* path : {"/tmp", "/dev/zero", "/no/such/replay"}) {
        try {
            (void)ReplayScript::Load(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const ReplayParseError& e) {
            EXPECT_EQ(e.line(), 0) << e.what();
        }
    }
}

// Every entry is at time 0, so a single EventsUntil(0) must return the whole million: an entry is
// due at its own time, not only after it. The names run from k0 to k999999, so k1000000 was never
// pressed.
TEST(ReplayScript, AMillionKeysHeldAtOnceAreAllTracked) {
    std::string text;
    for (int i = 0; i < 1000000; ++i) text += "0 keydown k" + std::to_string(i) + "\n";
    ScriptedInputSource source(ReplayScript::Parse(text, "many.replay"));
    Input input;
    input.NewFrame(source.EventsUntil(0));
    EXPECT_TRUE(input.KeyHeld("k0"));
    EXPECT_TRUE(input.KeyHeld("k999999"));
    EXPECT_TRUE(input.KeyDownThisFrame("k500000"));
    EXPECT_FALSE(input.KeyHeld("k1000000"));
}

TEST(ScriptedInputSource, HandsOutEventsByTimeAndReleasesAKeyOneFrameLater) {
    ScriptedInputSource source(
        ReplayScript::Parse("0.01 down 10 20\n0.02 key R\n0.02 up 10 20\n0.5 move 1 1\n", "t"));
    Input input;
    // Four frames of 1/90 s reach about 0.044 s, so the entry at 0.5 s stays pending until after
    // the loop.
    const double dt = 1.0 / 90.0;
    struct Seen {
        bool pointerDown, pointerUp, keyDown, keyHeld, keyUp;
    };
    std::vector<Seen> frames;
    // Starts at 1 because each call asks for the events up to the end of its frame.
    for (int frame = 1; frame <= 4; ++frame) {
        input.NewFrame(source.EventsUntil(frame * dt));
        frames.push_back({input.PointerDownThisFrame(), input.PointerUpThisFrame(),
                          input.KeyDownThisFrame("R"), input.KeyHeld("R"), input.KeyUpThisFrame("R")});
    }
    // Frame 1 (0.011 s): the press. Frame 2 (0.022 s): the key and the release. Frame 3: the key's release.
    const bool expected[4][5] = {
        {true, false, false, false, false},
        {false, true, true, true, false},
        {false, false, false, false, true},
        {false, false, false, false, false},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(frames[i].pointerDown, expected[i][0]);
        EXPECT_EQ(frames[i].pointerUp, expected[i][1]);
        EXPECT_EQ(frames[i].keyDown, expected[i][2]);
        EXPECT_EQ(frames[i].keyHeld, expected[i][3]);
        EXPECT_EQ(frames[i].keyUp, expected[i][4]);
    }
    EXPECT_FALSE(source.Finished());
    // A big jump in time still hands out the one remaining move, and just once: the later call
    // returns nothing.
    EXPECT_EQ(source.EventsUntil(10.0).size(), 1u);
    EXPECT_TRUE(source.Finished());
    EXPECT_TRUE(source.EventsUntil(11.0).empty());
}

TEST(ReplayRecorder, RecordedSessionParsesBackToTheSameEvents) {
    struct Timed {
        double seconds;
        InputEvent event;
    };
    auto pointer = [](InputEventKind k, float x, float y) {
        InputEvent e;
        e.kind = k;
        e.x = x;
        e.y = y;
        return e;
    };
    auto key = [](InputEventKind k, const char* name) {
        InputEvent e;
        e.kind = k;
        e.key = name;
        return e;
    };
    using K = InputEventKind;
    // Times must not go backwards, or the parser would refuse the recorded text; 13/90 is about
    // 0.144 and fits between 0.1 and 0.2. It and 1/3 have no short decimal form, so the recorder
    // must write enough digits to get the same bits back.
    const std::vector<Timed> session{
        {0.1, pointer(K::PointerDown, 360.25f, 1279.0f)},
        {1.0 / 90.0 * 13, pointer(K::PointerMove, 0.1f, 1.0f / 3.0f)},
        {0.2, pointer(K::PointerUp, 719.0f, 0.0f)},
        {0.2, key(K::KeyDown, "Left Shift")},
        {0.3, key(K::KeyUp, "Left Shift")},
        {0.35, key(K::KeyDown, "1")},
        {0.4, pointer(K::TouchDown, 5, 5)},  // touches are not part of a replay
    };
    ReplayRecorder recorder;
    for (const Timed& t : session) recorder.Record(t.seconds, t.event);

    ScriptedInputSource source(ReplayScript::Parse(recorder.Text(), "recorded"));
    std::vector<Timed> played;
    // Two entries share the time 0.2. The first of them pulls both events and the second gets an
    // empty list, so nothing is played twice and each event still carries the right time.
    for (const ReplayEntry& entry : source.script().entries()) {
        for (InputEvent& e : source.EventsUntil(entry.seconds))
            played.push_back({entry.seconds, std::move(e)});
    }
    // One less than the session, because the touch at the end is not recorded.
    ASSERT_EQ(played.size(), session.size() - 1);
    for (size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i);
        // The comparison is exact, with no tolerance: a replay has to repeat the recorded numbers
        // and not just come close.
        EXPECT_EQ(played[i].seconds, session[i].seconds);
        EXPECT_EQ(played[i].event.kind, session[i].event.kind);
        EXPECT_EQ(played[i].event.x, session[i].event.x);
        EXPECT_EQ(played[i].event.y, session[i].event.y);
        EXPECT_EQ(played[i].event.key, session[i].event.key);
    }
}

}  // namespace
}  // namespace velmora
