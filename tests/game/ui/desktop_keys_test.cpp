#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/ads/ads.h"
#include "game/objects/SimplePool.h"
#include "game/services/AdsMgr.h"
#include "game/services/AudioConfig.h"
#include "game/services/AudioMgr.h"
#include "game/services/RemoteConfigMgr.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/UIMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIHome.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

// No network: no ad loads, so nothing pauses the game and every locked entry lacks its video.
Options Offline(const std::string& tag) {
    Options o = PlanetGame::Headless(tag);
    o.network = NetworkReachability::NotReachable;
    return o;
}

// The whole way in from the keyboard, as a player would: the carousel, play on the planet it
// shows, Tab onto a locked planet (the notice that no video is there), Escape, Tab on past it.
TEST(DesktopKeysTest, AReplayedEveningOfKeysEndsInPlayOnTheChosenPlanet) {
    Options o = Offline("keys_replay_run");
    fs::path dir = TempDir("keys_replay");
    std::ofstream(dir / "keys.txt")
        << "1.0 key Right\n1.3 key Right\n1.8 key Return\n2.6 key Tab\n3.0 key Escape\n3.4 key Tab\n"
        << "4.0 key 2\n4.1 down 360 640\n4.15 up 360 640\n";
    o.frames = 385;
    o.profileDir = (dir / "profile").string();
    o.replay = (dir / "keys.txt").string();
    o.dumpState = (dir / "state.json").string();
    {
        GameApp app(o);
        ASSERT_EQ(app.Run(), 0);
    }
    Json dump = ReadJson(o.dumpState);
    Json planet = dump["planet"];
    EXPECT_EQ(planet["current"], 0) << "two slides forward from Earth reach Jupiter; Tab goes past Venus";
    EXPECT_EQ(planet["isHeating"], false);
    EXPECT_GT(planet["solidVoxels"].get<long>(), 1000000);
    EXPECT_EQ(planet["weaponSelected"], "BigRocket");
    // The screens and what the gameplay screen shows: the choices and each weapon button's cool-down.
    Json play = dump["ui"]["gameplay"];
    EXPECT_EQ(play["planet"], 0);
    EXPECT_EQ(play["planetName"], "Earth");
    EXPECT_EQ(play["sky"], 2);
    EXPECT_EQ(play["weapon"], 1);
    EXPECT_EQ(play["weaponType"], "BigRocket");
    ASSERT_EQ(play["overlays"].size(), 15u);
    for (int i = 0; i < 15; ++i)
        if (i == 1)
            EXPECT_GT(play["overlays"][1].get<float>(), 0.5f) << "the big rocket cools down";
        else
            EXPECT_EQ(play["overlays"][static_cast<std::size_t>(i)], 0.0) << i;
    ASSERT_EQ(dump["ui"]["shown"].size(), 1u) << "the notice is gone";
    EXPECT_EQ(dump["ui"]["shown"][0]["layer"], "CanvasHome");
}

// Each key presses the button it stands for, only where a press would land: a shown popup takes
// the keys of the screen behind it, Escape closes it as its own close button does, and in play
// with no popup Escape opens the settings.
TEST(DesktopKeysTest, KeysPressTheirButtonsAndAPopupTakesThemFirst) {
    PlanetGame g(Offline("keys_buttons"));
    ASSERT_TRUE(g.BootToHome());
    GameMgr& game = *g.world().Service<GameMgr>();
    const auto& planetRows = game.gameDataMgr->dataPlanets;
    ASSERT_TRUE(planetRows[8].isUnlockByAds && planetRows[4].isUnlockByAds);
    ASSERT_TRUE(game.gameDataMgr->dataWeapons[5].isUnlockByAds);
    ASSERT_FALSE(planetRows[3].isUnlockByAds || planetRows[5].isUnlockByAds);

    constexpr int kNone = -1;
    struct Step {
        const char* key;
        bool inPlay;
        int planet;
        int weapon;  // the gameplay screen's chosen button
        std::optional<PopupName> popup;
    };
    const PopupName kNoVideo = PopupName::PopupVideoNotAvailable, kSettings = PopupName::PopupSettting;
    const Step steps[] = {
        {"Right", false, 8, kNone, {}},         // the next arrow: Venus comes to the centre
        {"Return", false, 8, kNone, kNoVideo},  // Venus is locked and no video is there
        {"Left", false, 8, kNone, kNoVideo},    // the notice covers the arrows
        {"Return", false, 8, kNone, {}},        // Return is the notice's OK
        {"Left", false, 0, kNone, {}},
        {"3", false, 0, kNone, {}},  // no weapons at home
        {"Return", true, 0, kNone, {}},
        {"3", true, 0, 2, {}},
        {"6", true, 0, 2, kNoVideo},  // a locked weapon: the notice, the choice stays
        {"1", true, 0, 2, kNoVideo},  // a weapon key under the notice does nothing
        {"R", true, 0, 2, kNoVideo},  // nor does reset
        {"Escape", true, 0, 2, {}},   // the notice's only button closes it
        {"Escape", true, 0, 2, kSettings},
        {"Tab", true, 0, 2, kSettings},  // the settings cover the screen
        {"Escape", true, 0, 2, {}},      // close
        {"Return", true, 0, 2, {}},      // nothing to confirm
        {"Tab", true, 1, kNone, {}},     // the planet panel's handler: a new planet, no weapon chosen
        {"1", true, 1, 0, {}},
        {"R", true, 1, kNone, {}},
        {"Tab", true, 2, kNone, {}},
        {"Tab", true, 3, kNone, {}},
        {"Tab", true, 3, kNone, kNoVideo},  // Uranus is locked
        {"Escape", true, 3, kNone, {}},
        {"Tab", true, 5, kNone, {}},  // on past the planet that had no video
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "after " << s.key << " to planet " << s.planet);
        g.Key(s.key);
        g.Frames(90);  // every slide, "Show", "Hide" and loading overlay is over
        PlanetMgr& pm = g.pm();
        ASSERT_EQ(pm.IsInGameplay(), s.inPlay);
        EXPECT_EQ(pm.currentPlanet, s.planet);
        for (PopupName p : {kNoVideo, kSettings, PopupName::PopupChangeWeapon})
            EXPECT_EQ(game.popupMgr->CheckPopupActive(p), s.popup == p) << static_cast<int>(p);
        EXPECT_EQ(g.world().time().timeScale, s.popup == kSettings ? 0.0f : 1.0f);
        if (!s.inPlay) {
            EXPECT_EQ(game.uiMgr->uiHome->current_index_planet, s.planet);
            continue;
        }
        UIGameplay& play = *game.uiMgr->uiGameplay;
        EXPECT_EQ(play.current_index_planet, s.planet);
        EXPECT_EQ(play.txt_name_planet->text, planetRows[static_cast<std::size_t>(s.planet)].name);
        EXPECT_EQ(play.current_index_weapon, s.weapon);
        EXPECT_EQ(pm.weaponSelected, static_cast<WeaponType>(s.weapon + 1));
        for (int i = 0; i < static_cast<int>(game.gameDataMgr->dataWeapons.size()); ++i)
            EXPECT_EQ(play.WeaponButton(i)->Find("active")->gameObject()->activeSelf(), i == s.weapon) << i;
    }
}

// With an interstitial ready, changing the weapon asks first: Escape is the question's cancel
// (the choice stays), Return its OK (the new weapon, then the interstitial). A full-screen ad takes
// every key while it is up.
TEST(DesktopKeysTest, TheChangeWeaponQuestionTakesEscapeAndReturnAndAnAdTakesEveryKey) {
    Options o = PlanetGame::Headless("keys_change_weapon");
    o.settingOverrides = {"adNetwork.loadSeconds=0.5", "adNetwork.closeButtonSeconds=0.3"};
    PlanetGame g(o);
    ASSERT_TRUE(g.BootToHome());
    GameMgr& game = *g.world().Service<GameMgr>();
    game.remoteConfigMgr->Android_config.inter_delay = 0;  // every interstitial asked for is shown
    AdSdk& sdk = *g.world().Service<AdSdk>();
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 90 * 30 && !done(); ++i) g.Frames(1);
        return done();
    };
    ASSERT_TRUE(
        until([&] { return game.adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial); }));
    g.Key("Return");
    g.Frames(60);
    ASSERT_TRUE(g.pm().IsInGameplay());
    UIGameplay& play = *game.uiMgr->uiGameplay;
    ASSERT_TRUE(sdk.IsFullScreenAdShowing()) << "the gameplay screen asks for one as it opens";
    g.Key("1");
    EXPECT_EQ(play.current_index_weapon, -1) << "the ad covers the weapon bar";
    ASSERT_TRUE(until([&] { return sdk.CloseButtonShown(); }));
    sdk.PressClose();
    g.Frames(90);  // the loading overlay goes
    g.Key("1");
    EXPECT_EQ(play.current_index_weapon, 0) << "the first choice asks nothing";
    ASSERT_TRUE(until([&] { return play.IsInterReady(); }));

    g.Key("2");
    EXPECT_TRUE(game.popupMgr->CheckPopupActive(PopupName::PopupChangeWeapon));
    EXPECT_EQ(play.current_index_weapon, 0);
    g.Key("Escape");
    g.Frames(60);
    EXPECT_FALSE(game.popupMgr->CheckPopupActive(PopupName::PopupChangeWeapon));
    EXPECT_EQ(play.current_index_weapon, 0) << "cancel keeps the weapon";
    EXPECT_FALSE(sdk.IsFullScreenAdShowing());
    g.Key("2");
    ASSERT_TRUE(game.popupMgr->CheckPopupActive(PopupName::PopupChangeWeapon));
    g.Key("Return");
    EXPECT_FALSE(game.popupMgr->CheckPopupActive(PopupName::PopupChangeWeapon));
    EXPECT_EQ(play.current_index_weapon, 1) << "OK chooses the weapon offered";
    EXPECT_EQ(g.pm().weaponSelected, WeaponType::BigRocket);
    EXPECT_TRUE(sdk.IsFullScreenAdShowing()) << "and asks for the interstitial";
}

// A key runs all of its button's listeners, the button tick with them.
TEST(DesktopKeysTest, AKeyPlaysTheButtonTick) {
    PlanetGame g(Offline("keys_tick"));
    ASSERT_TRUE(g.BootToHome());
    AudioMgr& audio = *g.world().Service<GameMgr>()->audioMgr;
    auto ticksPlaying = [&] {
        AudioSource* tick = audio.GetAudioSource(AudioConfig::Sound_buttonTick);
        if (!tick) return 0;
        auto& pools = SimplePool::pools(g.world()).pools;
        auto it = pools.find(tick->gameObject());
        return it == pools.end() ? 0 : it->second->ActiveCount();
    };
    const int before = ticksPlaying();
    g.Key("Left");
    EXPECT_EQ(ticksPlaying(), before + 1);
}

// Play entered without the gameplay screen (the planet manager driven directly) has no buttons:
// there R resets the planet, Escape goes home, and the arrows and Tab do nothing at home or in play
// respectively.
TEST(DesktopKeysTest, WithoutTheGameplayScreenTheKeysDriveThePlanetManager) {
    PlanetGame g(PlanetGame::Headless("keys_play"));
    ASSERT_TRUE(g.BootToHome());
    PlanetMgr& pm = g.pm();
    g.Key("Left");
    EXPECT_EQ(pm.currentPlanet, 1) << "Left brings the right-hand neighbour in";
    g.Seconds(0.3f);
    pm.EnterGameplay();
    g.Frames(1);
    ASSERT_EQ(g.world().Service<GameMgr>()->uiMgr->uiGameplay, nullptr);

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
