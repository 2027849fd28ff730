// The player's laser held still on the middle of the planet for three seconds, the way a player
// burns a crater: the whole game headless at 90 frames a second, the press fed through the input.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/core/screen.h"
#include "game/weapons/LaserController.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

TEST(HeldLaserTest, AHeldBeamStaysOnTheRockAndBurnsAGrowingCraterWithoutPiercingThePlanet) {
    PlanetGame g{PlanetGame::Headless("held_laser")};
    ASSERT_TRUE(g.BootToPlay());
    g.Seconds(1.0f);
    g.pm().weaponSelected = WeaponType::Laser;
    const Screen& screen = *g.world().Service<Screen>();
    Vector2 centre{screen.width * 0.5f, screen.height * 0.5f};
    GameObject& laser = *g.pm().laserWeapon.Get();

    constexpr int kHeld = 270;       // 3 s at 90 frames a second
    constexpr int kHalfSecond = 45;  // frames
    std::vector<std::size_t> solidEveryHalfSecond{g.volume().SolidVoxelCount()};
    int shown = 0;
    float firstReach = -1.0f, deepestBeam = 0.0f;
    g.Event(InputEventKind::PointerDown, centre.x, centre.y);
    Vector3 origin = laser.transform().position();
    Vector3 aim = Normalized(laser.transform().forward());
    for (int frame = 0; frame < kHeld; ++frame) {
        if (frame > 0) g.Frames(1);  // held still: no event, the press goes on
        if (laser.activeSelf()) {
            ++shown;
            float length = Distance(origin, g.pm().targetMousePos);
            if (firstReach < 0.0f) firstReach = length;
            deepestBeam = std::max(deepestBeam, length);
        }
        if ((frame + 1) % kHalfSecond == 0) solidEveryHalfSecond.push_back(g.volume().SolidVoxelCount());
    }
    Json held = g.app().StateDump();
    g.Event(InputEventKind::PointerUp, centre.x, centre.y);
    EXPECT_EQ(held["laser"]["visible"], true);
    EXPECT_NEAR(held["laser"]["length"].get<float>(),
                laser.transform().InverseTransformPoint(g.pm().targetMousePos).z, 1e-3f)
        << "the state dump tells the beam's length";
    EXPECT_EQ(g.app().StateDump()["laser"]["visible"], false);

    std::printf("held laser: beam shown %d of %d frames; crater %.2f units deep along the beam; solid voxels",
                shown, kHeld, deepestBeam - firstReach);
    for (std::size_t n : solidEveryHalfSecond) std::printf(" %zu", n);
    std::printf("\n");
    EXPECT_GE(shown, kHeld * 95 / 100) << "the beam stays on the planet while it is held";
    for (std::size_t i = 1; i < solidEveryHalfSecond.size(); ++i)
        EXPECT_LT(solidEveryHalfSecond[i], solidEveryHalfSecond[i - 1]) << "half second " << i;
    EXPECT_GT(deepestBeam - firstReach, 2.0f) << "the crater deepens visibly";
    EXPECT_FALSE(laser.activeSelf());

    // Beyond the planet's centre, the rock along the aiming ray is whole.
    float pastCentre = Dot(-origin, aim);
    int solid = 0, samples = 0;
    for (float t = pastCentre; t < pastCentre + 6.0f; t += 0.25f, ++samples)
        if (g.volume().SignedDistance(origin + aim * t) < 0.0f) ++solid;
    EXPECT_EQ(solid, samples) << "the planet is not pierced";
    // The beam leaves from below the camera, so its ray passes a little beside the very centre.
    EXPECT_LT(Distance(origin + aim * pastCentre, Vector3{0.0f}), 4.5f) << "the press aimed at the middle";
}

}  // namespace
