/*
 * Runs the whole game headless from scripted input and judges it by the state it dumps at the end.
 * Each run writes a recording next to its dump, and that recording can be fed back in as the next
 * run's script. The first test compares whole dumps between runs, while the second looks inside
 * one dump and then checks how a run fails.
 */
#include <gtest/gtest.h>

#include "engine/input/replay_script.h"
#include "tests/e2e/game_run.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

// Plays one script for 240 frames with a fixed seed and returns the dumped state. The tag gives
// each run its own profile folder and dump, so nothing saved by one run can change the next.
Json RunWithReplay(const fs::path& dir, const std::string& tag, const fs::path& replay,
                   const fs::path& record) {
    Options o = HeadlessOptions(dir / ("profile_" + tag), 240);
    o.seed = 77;
    o.replay = replay.string();
    o.record = record.string();
    o.dumpState = (dir / (tag + ".json")).string();
    GameApp app(o);
    EXPECT_EQ(app.Run(), 0);
    return ReadJson(o.dumpState);
}

TEST(ReplayTest, TheSameReplayAndSeedGiveTheSameStateAndTheRecordingPlaysBackTheSame) {
    fs::path dir = TempDir("replay");
    fs::path replay = dir / "drag.replay";
    std::ofstream(replay) << "# a drag across the planet, then keys\n"
                             "0.8 down 360 640\n0.9 move 420 650\n1.0 move 480 660\n1.1 up 480 660\n"
                             "1.5 key Right\n1.8 keydown Return\n1.9 keyup Return\n";
    Json first = RunWithReplay(dir, "a", replay, dir / "a.replay");
    Json second = RunWithReplay(dir, "b", replay, dir / "b.replay");
    EXPECT_EQ(first, second);

    auto recorded = ReplayScript::Load(dir / "a.replay");
    auto original = ReplayScript::Load(replay);
    // The script has seven entries, and "key Right" is recorded as two, which makes eight.
    ASSERT_EQ(recorded.entries().size(), original.entries().size() + 1)
        << "a key line plays back as a press and a release";
    // Feeds the first run's recording in place of the script, so equal states mean that the
    // recording kept everything that affected the outcome.
    Json third = RunWithReplay(dir, "c", dir / "a.replay", dir / "c.replay");
    EXPECT_EQ(first, third) << "playing the recording back gives the same run";
}

// A replay taps buttons by their path; the state dump lists the layers, the screens shown and every
// shown button's rectangle in pixels; a tap on a button that is not shown stops the run with an
// error naming the path.
TEST(ReplayTest, TapsFindTheirButtonAndAMissingButtonStopsTheRun) {
    fs::path dir = TempDir("replay_tap");
    fs::path replay = dir / "tap.replay";
    std::ofstream(replay) << "1.5 tap footer/bt_next\n";
    Json state = RunWithReplay(dir, "tap", replay, dir / "tap.recorded");
    const Json& ui = state["ui"];
    ASSERT_TRUE(ui.is_object()) << state.dump();
    EXPECT_EQ(ui["shown"][0]["layer"], "CanvasHome");
    // rfind with position 0 tests for a prefix, so whatever follows "UIHome" in the name does not
    // matter.
    EXPECT_EQ(ui["shown"][0]["name"].get<std::string>().rfind("UIHome", 0), 0u) << ui.dump();
    // Points into state, which has to outlive it.
    const Json* play = nullptr;
    for (const Json& b : ui["buttons"])
        if (b["name"] == "bt_next") play = &b;
    ASSERT_NE(play, nullptr) << ui.dump();
    // The rectangle is x, y, width and height, so its centre is x + w / 2, y + h / 2.
    const float x = (*play)["rect"][0], y = (*play)["rect"][1], w = (*play)["rect"][2],
                h = (*play)["rect"][3];
    EXPECT_GT(w, 0.0f);
    EXPECT_GT(h, 0.0f);
    // The tap went down at the button's centre: the recording says where.
    auto recorded = ReplayScript::Load(dir / "tap.recorded");
    ASSERT_FALSE(recorded.entries().empty());
    const ReplayEntry& down = recorded.entries().front();
    EXPECT_EQ(down.action, ReplayAction::Down);
    EXPECT_NEAR(down.x, x + w / 2, 0.5f);
    EXPECT_NEAR(down.y, y + h / 2, 0.5f);
    // Looks for a pool named after the tick sound. Objects in use and at rest both count, since
    // the sound may have finished by the time of the dump.
    bool ticked = false;
    for (auto& [name, pool] : state["pools"].items())
        if (name.find("button_tick") != std::string::npos)
            ticked = pool["active"].get<int>() + pool["inactive"].get<int>() > 0;
    EXPECT_TRUE(ticked) << "the press played the button tick: " << state["pools"].dump();

    // The home screen shows no button of this name, so the tap has nothing to hit.
    std::ofstream(dir / "missing.replay") << "1.5 tap footer/bt_settings\n";
    Options o = HeadlessOptions(dir / "profile_missing", 240);
    o.replay = (dir / "missing.replay").string();
    GameApp app(o);
    ::testing::internal::CaptureStderr();
    // Run reports the failure through its return value; the reason goes to stderr, which is why
    // the capture starts before it.
    EXPECT_EQ(app.Run(), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The message repeats the script line, time included, before it gives the reason.
    EXPECT_NE(err.find("replay: 1.5 tap footer/bt_settings: no \"bt_settings\" there"), std::string::npos)
        << err;
}

}  // namespace
