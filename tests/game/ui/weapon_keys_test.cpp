#include <gtest/gtest.h>

#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// In play the number row and Q, W, E, T, Y pick the weapons in the weapon bar's order; R stays the
// reset key. At home the keys choose nothing.
TEST(WeaponKeysTest, EachKeyChoosesItsWeaponInPlayOnly) {
    PlanetGame g(PlanetGame::Headless("weapon_keys"));
    ASSERT_TRUE(g.BootToHome());
    g.Key("3");
    EXPECT_EQ(g.pm().weaponSelected, WeaponType::None) << "no weapons at home";

    g.Key("Return");
    g.Frames(30);  // the home screen's closing, then play
    ASSERT_TRUE(g.pm().IsInGameplay());
    struct Case {
        const char* key;
        WeaponType weapon;
    } cases[] = {
        {"1", WeaponType::Laser},       {"2", WeaponType::BigRocket},
        {"3", WeaponType::LaserShip1},  {"4", WeaponType::Meteorite},
        {"5", WeaponType::SmallRocket}, {"6", WeaponType::LaserShip2},
        {"7", WeaponType::ShipShield},  {"8", WeaponType::WarShip1},
        {"9", WeaponType::Bomb},        {"0", WeaponType::MachineDragon},
        {"Q", WeaponType::Blackhole},   {"W", WeaponType::MeteoriteShower},
        {"E", WeaponType::Thunder},     {"T", WeaponType::SuperLaserShip},
        {"Y", WeaponType::SpaceWorm},
    };
    for (const Case& c : cases) {
        g.Key(c.key);
        EXPECT_EQ(g.pm().weaponSelected, c.weapon) << c.key;
    }
}

}  // namespace
