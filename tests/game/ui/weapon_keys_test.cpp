#include <gtest/gtest.h>

#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/UIMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/UIGameplay.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// In play the number row and Q, W, E, T, Y press the weapon bar's buttons in order (those scrolled
// out of sight too); R stays the reset key. An open weapon is chosen and marked; a locked one with
// no video opens the notice, which Escape closes. At home the keys choose nothing.
TEST(WeaponKeysTest, EachKeyPressesItsWeaponButtonInPlayOnly) {
    Options o = PlanetGame::Headless("weapon_keys");
    o.network = NetworkReachability::NotReachable;  // no ads: no video, no interstitial in between
    PlanetGame g(o);
    ASSERT_TRUE(g.BootToHome());
    g.Key("3");
    EXPECT_EQ(g.pm().weaponSelected, WeaponType::None) << "no weapons at home";

    g.Key("Return");
    g.Frames(120);  // the home screen's closing, then play and its loading overlay
    ASSERT_TRUE(g.pm().IsInGameplay());
    GameMgr& game = *g.world().Service<GameMgr>();
    UIGameplay& play = *game.uiMgr->uiGameplay;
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
    int locked = 0;
    for (const Case& c : cases) {
        const WeaponType before = g.pm().weaponSelected;
        const int button = static_cast<int>(c.weapon) - 1;
        g.Key(c.key);
        if (game.gameDataMgr->dataWeapons[static_cast<std::size_t>(button)].isUnlockByAds) {
            ++locked;
            EXPECT_EQ(g.pm().weaponSelected, before) << c.key;
            EXPECT_TRUE(game.popupMgr->CheckPopupActive(PopupName::PopupVideoNotAvailable)) << c.key;
            g.Key("Escape");
            g.Frames(40);
            EXPECT_FALSE(game.popupMgr->CheckPopupActive(PopupName::PopupVideoNotAvailable)) << c.key;
            continue;
        }
        EXPECT_EQ(g.pm().weaponSelected, c.weapon) << c.key;
        EXPECT_EQ(play.current_index_weapon, button) << c.key;
        EXPECT_TRUE(play.WeaponButton(button)->Find("active")->gameObject()->activeSelf()) << c.key;
    }
    EXPECT_EQ(locked, 5);
}

}  // namespace
