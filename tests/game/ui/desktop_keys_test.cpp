#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

// The whole way in from the keyboard, as a player would: the carousel, then play on the planet it
// shows, then the next planet; the state dump tells what the game ended on.
TEST(DesktopKeysTest, AReplayedEveningOfKeysEndsInPlayOnTheChosenPlanet) {
    fs::path dir = TempDir("keys_replay");
    std::ofstream(dir / "keys.txt") << "1.0 key Right\n1.3 key Right\n1.8 key Return\n2.2 key Tab\n";
    Options o = HeadlessOptions(dir / "profile", 230);
    o.replay = (dir / "keys.txt").string();
    o.dumpState = (dir / "state.json").string();
    {
        GameApp app(o);
        ASSERT_EQ(app.Run(), 0);
    }
    Json planet = ReadJson(o.dumpState)["planet"];
    EXPECT_EQ(planet["current"], 8) << "two slides forward from Earth reach Jupiter; Tab moves on to Venus";
    EXPECT_EQ(planet["isHeating"], false);
    EXPECT_EQ(planet["position"], Json::array({0.0, 0.0, 0.0}));
    EXPECT_GT(planet["solidVoxels"].get<long>(), 1000000);
    EXPECT_GT(planet["hullTriangles"].get<long>(), 100000);
    EXPECT_EQ(planet["weaponSelected"], "None");
}

TEST(DesktopKeysTest, EscapeGoesHomeRResetsAndArrowsOnlySlideAtHome) {
    PlanetGame g(PlanetGame::Headless("keys_play"));
    ASSERT_TRUE(g.BootToHome());
    PlanetMgr& pm = g.pm();
    g.Key("Left");
    EXPECT_EQ(pm.currentPlanet, 1) << "Left brings the right-hand neighbour in";
    g.Seconds(0.3f);
    g.Key("Space");
    g.Frames(30);  // the home screen's closing, then play
    EXPECT_TRUE(pm.IsInGameplay());
    EXPECT_TRUE(pm.targetVolumeGenerator->gameObject()->activeSelf());
    EXPECT_FALSE(pm.go_core_fake->activeSelf());

    std::size_t fresh = g.volume().SolidVoxelCount();
    pm.ForceDestroyAtPos({0, 0, -7.8f}, 2.0f, 1, 0, PaintType::PaintSphere, 2.0f, 1.0f);
    ASSERT_LT(g.volume().SolidVoxelCount(), fresh);
    g.Key("Left");
    EXPECT_EQ(pm.currentPlanet, 1) << "no carousel in play";
    g.Key("R");
    EXPECT_EQ(g.volume().SolidVoxelCount(), fresh);

    g.Key("Escape");
    EXPECT_FALSE(pm.IsInGameplay());
    EXPECT_FALSE(pm.targetVolumeGenerator->gameObject()->activeSelf());
    EXPECT_TRUE(pm.go_core_fake->activeSelf());
    EXPECT_TRUE(pm.corouSlidePlanet);
    g.Key("Tab");
    EXPECT_EQ(pm.currentPlanet, 1) << "Tab switches planets only in play";
}

}  // namespace
