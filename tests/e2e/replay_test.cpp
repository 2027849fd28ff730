#include <gtest/gtest.h>

#include "engine/input/replay_script.h"
#include "tests/e2e/game_run.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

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
    ASSERT_EQ(recorded.entries().size(), original.entries().size() + 1)
        << "a key line plays back as a press and a release";
    Json third = RunWithReplay(dir, "c", dir / "a.replay", dir / "c.replay");
    EXPECT_EQ(first, third) << "playing the recording back gives the same run";
}

}  // namespace
