#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/render/image_io.h"
#include "engine/ui/ui.h"
#include "game/services/AdsMgr.h"
#include "game/services/PrefsMgr.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"
#include "game/shell/UIMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/TutorialMgr.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIHome.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

struct ScreensTest : ::testing::Test {
  public:
    void SetUp() override { ASSERT_TRUE(g.BootToHome()); }

    GameMgr& game() { return *g.world().Service<GameMgr>(); }
    // A press and release at the centre of the shown button at a UI path, as a player's finger does.
    void Tap(const std::string& path) {
        std::string error;
        Button* button = g.world().Service<UISystem>()->FindShownButton(path, error);
        ASSERT_NE(button, nullptr) << path << ": " << error;
        std::optional<Vector2> at = g.world().Service<UISystem>()->CentreOf(*button);
        ASSERT_TRUE(at);
        g.Event(InputEventKind::PointerDown, at->x, at->y);
        g.Event(InputEventKind::PointerUp, at->x, at->y);
    }
    std::string HomeLabel() { return game().uiMgr->uiHome->txt_name_planet->text; }
    bool HomeBadge() { return game().uiMgr->uiHome->go_icon_ads.Get()->activeSelf(); }
    // Taps play and runs until the home screen's closing has entered play.
    void PlayFromHome() {
        Tap("footer/bt_play");
        Run(0.5f);
    }

    // No network: no ad loads, so nothing pauses the game and every locked entry lacks its video.
    static Options Offline() {
        Options o = PlanetGame::Headless("screens");
        o.network = NetworkReachability::NotReachable;
        return o;
    }
    // Frames worth `seconds` of game time at the fixed step (the game never pauses here).
    void Run(float seconds) { g.Frames(static_cast<int>(seconds / g.frameTime()) + 1); }

    PlanetGame g{Offline()};
};

// The carousel's arrows move the label and the lock badge with the centred planet, both ways and
// round the ends; play closes the home screen and brings the gameplay screen with its weapon bar.
TEST_F(ScreensTest, ArrowsFollowTheCarouselAndPlayShowsTheWeaponBar) {
    const auto& rows = game().gameDataMgr->dataPlanets;
    EXPECT_EQ(HomeLabel(), rows[0].name);
    const int n = static_cast<int>(rows.size());
    struct Step {
        const char* arrow;
        int planet;
    };
    for (Step s : {Step{"footer/bt_next", n - 1}, Step{"footer/bt_next", n - 2},
                   Step{"footer/bt_prev", n - 1}, Step{"footer/bt_prev", 0}, Step{"footer/bt_prev", 1}}) {
        Tap(s.arrow);
        Run(0.4f);
        EXPECT_EQ(g.pm().currentPlanet, s.planet) << s.arrow;
        EXPECT_EQ(HomeLabel(), rows[static_cast<std::size_t>(s.planet)].name) << s.arrow;
        EXPECT_EQ(HomeBadge(), rows[static_cast<std::size_t>(s.planet)].isUnlockByAds) << s.arrow;
    }
    PlayFromHome();
    EXPECT_TRUE(g.pm().IsInGameplay());
    EXPECT_EQ(g.pm().currentPlanet, 1);
    EXPECT_FALSE(game().popupMgr->CheckPopupActive(PopupName::UIHome));
    ASSERT_TRUE(game().popupMgr->CheckPopupActive(PopupName::UIGameplay));
    UIGameplay* play = game().uiMgr->uiGameplay;
    ASSERT_NE(play, nullptr);
    for (int i = 0; i < static_cast<int>(game().gameDataMgr->dataWeapons.size()); ++i) {
        Transform* button = play->WeaponButton(i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->Find("go_ads")->gameObject()->activeSelf(),
                  game().gameDataMgr->dataWeapons[static_cast<std::size_t>(i)].isUnlockByAds)
            << i;
    }
    EXPECT_EQ(play->txt_name_planet->text, rows[1].name);
}

// Every weapon button shows its own generated icon (none the placeholder, no two alike) and its
// name in at most two short lines with every word kept. The icons are the build's pictures of the
// weapons' models: each covers a good part of its square in colour, and no two pictures match.
TEST_F(ScreensTest, WeaponButtonsShowTheirOwnIconAndAFittingName) {
    PlayFromHome();
    UIGameplay* play = game().uiMgr->uiGameplay;
    ASSERT_NE(play, nullptr);
    const auto& rows = game().gameDataMgr->dataWeapons;
    std::vector<const Sprite*> seen;
    std::vector<Image> pictures;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        Transform* button = play->WeaponButton(i);
        ASSERT_NE(button, nullptr) << i;
        const Sprite* sprite =
            button->Find("img_weapon")->gameObject()->GetComponent<UIImage>()->sprite.Get();
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_NE(sprite->path.find("Icons/Weapon_"), std::string::npos) << i << " " << sprite->path;
        ASSERT_NE(sprite->texture, nullptr) << i;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), sprite), 0) << i;
        seen.push_back(sprite);
        auto pixels = LoadPng(sprite->texture->file);
        ASSERT_TRUE(pixels.Ok()) << sprite->path << ": " << pixels.Error().What();
        const Image& img = pixels.Value();
        int opaque = 0, coloured = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const auto c = img.At(x, y);
                if (c.a < 128) continue;
                ++opaque;
                if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 12) ++coloured;
            }
        const int area = img.width * img.height;
        EXPECT_GT(opaque, area / 20) << sprite->path << ": next to nothing drawn";
        EXPECT_GT(coloured, opaque / 4) << sprite->path << ": grey, not a picture of the model";
        for (std::size_t j = 0; j < pictures.size(); ++j) {
            const Image& other = pictures[j];
            if (other.width != img.width || other.height != img.height) continue;
            int differ = 0;
            for (std::size_t k = 0; k < img.rgba.size(); k += 4)
                for (std::size_t c = 0; c < 4; ++c)
                    if (std::abs(img.rgba[k + c] - other.rgba[k + c]) > 32) {
                        ++differ;
                        break;
                    }
            EXPECT_GT(differ, area / 50) << sprite->path << " looks like weapon " << j << "'s icon";
        }
        pictures.push_back(img);
        std::string label = button->Find("txt_name")->gameObject()->GetComponent<UIText>()->text;
        const std::string name = rows[static_cast<std::size_t>(i)].name;
        EXPECT_LE(std::count(label.begin(), label.end(), '\n'), 1) << name;
        for (std::size_t start = 0, end; start <= label.size(); start = end + 1) {
            end = std::min(label.find('\n', start), label.size());
            EXPECT_LE(end - start, 12u) << name;
        }
        std::replace(label.begin(), label.end(), '\n', ' ');
        EXPECT_EQ(label, name);
    }
}

// A slide asked for while the home screen closes is ignored: the planet that enters play is the one
// whose play button was pressed.
TEST_F(ScreensTest, SlidesWhileHomeClosesAreIgnored) {
    Tap("footer/bt_play");
    game().uiMgr->uiHome->OnClickNext();
    g.Key("Right");
    Run(0.5f);
    EXPECT_TRUE(g.pm().IsInGameplay());
    EXPECT_EQ(g.pm().currentPlanet, 0);
}

// A locked planet with no video ready opens the video-not-available popup and stays at home.
TEST_F(ScreensTest, ALockedPlanetWithoutAVideoOpensTheNoticeAndStaysHome) {
    const auto& rows = game().gameDataMgr->dataPlanets;
    int locked = -1;
    for (int i = 0; i < static_cast<int>(rows.size()) && locked < 0; ++i)
        if (rows[static_cast<std::size_t>(i)].isUnlockByAds) locked = i;
    ASSERT_GE(locked, 0);
    for (int i = 0; i < locked; ++i) {
        Tap("footer/bt_prev");
        Run(0.4f);
    }
    ASSERT_TRUE(HomeBadge());
    ASSERT_FALSE(game().adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo));
    PlayFromHome();
    EXPECT_FALSE(g.pm().IsInGameplay());
    EXPECT_EQ(g.pm().currentPlanet, locked);
    EXPECT_TRUE(game().popupMgr->CheckPopupActive(PopupName::PopupVideoNotAvailable));
}

// Choosing a weapon marks it; deploying starts its cool-down fill; reset clears every fill and the
// running cool-down does not bring it back.
TEST_F(ScreensTest, WeaponChoiceOverlayAndResetClearsTheCoolDown) {
    PlayFromHome();
    UIGameplay* play = game().uiMgr->uiGameplay;
    ASSERT_NE(play, nullptr);
    Run(1.0f);  // the loading overlay goes away by itself
    EXPECT_FALSE(play->go_loading.Get()->activeSelf());
    Tap("weaponBar/containWeapons/1");
    EXPECT_EQ(play->current_index_weapon, 1);
    EXPECT_EQ(g.pm().weaponSelected, static_cast<WeaponType>(2));
    EXPECT_TRUE(play->WeaponButton(1)->Find("active")->gameObject()->activeSelf());
    EXPECT_EQ(play->WeaponButton(1)->Find("txt_name")->gameObject()->GetComponent<UIText>()->color,
              play->colorActive);
    play->StartCountdownOverlayWeapon(static_cast<WeaponType>(2));
    g.Frames(3);
    const float fill = play->OverlayFill(1);
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    Tap("bt_reset");
    EXPECT_EQ(g.pm().weaponSelected, WeaponType::None);
    g.Frames(5);
    for (int i = 0; i < static_cast<int>(game().gameDataMgr->dataWeapons.size()); ++i)
        EXPECT_EQ(play->OverlayFill(i), 0.0f) << i;
    EXPECT_FALSE(play->WeaponButton(1)->Find("active")->gameObject()->activeSelf());
}

// The planet panel opens, its button switches the planet and closes it; the sky panel's changes the sky.
TEST_F(ScreensTest, PlanetAndSkyPanels) {
    PlayFromHome();
    UIGameplay* play = game().uiMgr->uiGameplay;
    Run(1.0f);
    Tap("bt_change_planet");
    Run(0.3f);
    EXPECT_TRUE(play->isShowChangePlanet);
    Tap("containPlanet/Content/2");
    EXPECT_EQ(g.pm().currentPlanet, 2);
    EXPECT_FALSE(play->trContainPlanet.Get()->activeSelf());
    EXPECT_EQ(play->txt_name_planet->text, game().gameDataMgr->dataPlanets[2].name);
    Run(1.0f);
    Tap("bt_change_background");
    Run(0.3f);
    Tap("containBackground/Content/0");
    EXPECT_EQ(play->current_index_bg, 0);
    EXPECT_FALSE(play->trContainBg.Get()->activeSelf());
}

// Settings pause the game; the sound switch is stored and shown, and survives a restart; close lets
// time run again; home from settings brings the carousel back.
TEST(ScreensSettingsTest, SettingsPauseTheSoundSwitchSurvivesARestartAndHomeReturns) {
    Options o = ScreensTest::Offline();
    auto tap = [](PlanetGame& g, const std::string& path) {
        std::string error;
        UISystem* ui = g.world().Service<UISystem>();
        Button* button = ui->FindShownButton(path, error);
        ASSERT_NE(button, nullptr) << path << ": " << error;
        std::optional<Vector2> at = ui->CentreOf(*button);
        g.Event(InputEventKind::PointerDown, at->x, at->y);
        g.Event(InputEventKind::PointerUp, at->x, at->y);
    };
    auto soundShown = [](PlanetGame& g) {
        std::string error;
        Button* b = g.world().Service<UISystem>()->FindShownButton("bt_sound", error);
        return b && b->transform()->Find("active")->gameObject()->activeSelf();
    };
    {
        PlanetGame g(o);
        ASSERT_TRUE(g.BootToHome());
        tap(g, "footer/bt_play");
        g.Frames(120);  // play, then the loading overlay's time
        ASSERT_TRUE(g.pm().IsInGameplay());
        tap(g, "bt_setting");
        GameMgr& game = *g.world().Service<GameMgr>();
        EXPECT_TRUE(game.popupMgr->CheckPopupActive(PopupName::PopupSettting));
        EXPECT_EQ(g.world().time().timeScale, 0.0f);
        EXPECT_TRUE(soundShown(g));
        tap(g, "bt_sound");
        EXPECT_FALSE(game.prefsMgr->SoundOn());
        EXPECT_FALSE(soundShown(g));
        tap(g, "bt_close");
        EXPECT_EQ(g.world().time().timeScale, 1.0f);
        g.Frames(60);
        EXPECT_FALSE(game.popupMgr->CheckPopupActive(PopupName::PopupSettting))
            << "its Hide returned it to the pool";

        tap(g, "bt_setting");
        tap(g, "bt_home");
        EXPECT_EQ(g.world().time().timeScale, 1.0f);
        EXPECT_FALSE(g.pm().IsInGameplay());
        EXPECT_FALSE(game.popupMgr->CheckPopupActive(PopupName::PopupSettting));
        EXPECT_FALSE(game.popupMgr->CheckPopupActive(PopupName::UIGameplay));
        EXPECT_TRUE(game.popupMgr->CheckPopupActive(PopupName::UIHome));
        g.Frames(30);
        EXPECT_TRUE(g.pm().corouSlidePlanet) << "the carousel runs again";
    }
    PlanetGame again(o);  // the same profile folder
    ASSERT_TRUE(again.BootToHome());
    EXPECT_FALSE(again.world().Service<GameMgr>()->prefsMgr->SoundOn());
    tap(again, "footer/bt_play");
    again.Frames(120);
    tap(again, "bt_setting");
    EXPECT_FALSE(soundShown(again)) << "the stored switch is shown off after a restart";
}

}  // namespace

namespace {

// The gameplay scene's transition swaps the layer pairs, pools the home screen, shows no screen of
// its own, asks AdMob for a banner (which shows nothing) and leaves one input routine running; the
// home transition swaps everything back.
TEST(SceneFlowTest, LoadSceneGameplaySwapsTheLayersAndTheRoutinesAndHomeUndoesIt) {
    PlanetGame g(ScreensTest::Offline());
    ASSERT_TRUE(g.BootToHome());
    GameMgr& game = *g.world().Service<GameMgr>();
    SceneMgr& scenes = *game.sceneMgr;
    RoutineScheduler& routines = g.world().routines();
    auto shown = [](Transform* layer) { return layer->gameObject()->activeSelf(); };
    PopupMgr& popups = *game.popupMgr;
    game.generalVariables->isInSceneHome = true;
    g.world().time().timeScale = 0.0f;
    scenes.LoadSceneGameplay();
    EXPECT_EQ(g.world().time().timeScale, 1.0f);
    EXPECT_TRUE(shown(popups.trCanvasGameplay) && shown(popups.trCanvasPopupGameplay));
    EXPECT_FALSE(shown(popups.trCanvasHome) || shown(popups.trCanvasPopupHome));
    EXPECT_FALSE(game.generalVariables->isInSceneHome);
    EXPECT_FALSE(popups.CheckPopupActive(PopupName::UIHome));
    EXPECT_FALSE(popups.CheckPopupActive(PopupName::UIGameplay));
    EXPECT_FALSE(g.world().Service<AdSdk>()->IsBannerShowing()) << "AdMob shows no banner";
    EXPECT_TRUE(routines.IsRunning(scenes.corouCheckInputGameplay));
    EXPECT_FALSE(routines.IsRunning(scenes.corouCheckInputHome));
    g.Frames(30);
    EXPECT_TRUE(routines.IsRunning(scenes.corouCheckInputGameplay)) << "it runs on after its 0.2 s";

    scenes.LoadSceneHome();
    EXPECT_TRUE(shown(popups.trCanvasHome) && shown(popups.trCanvasPopupHome));
    EXPECT_FALSE(shown(popups.trCanvasGameplay) || shown(popups.trCanvasPopupGameplay));
    EXPECT_TRUE(popups.CheckPopupActive(PopupName::UIHome));
    EXPECT_TRUE(routines.IsRunning(scenes.corouCheckInputHome));
    EXPECT_FALSE(routines.IsRunning(scenes.corouCheckInputGameplay));
}

// The hand pointers: a clone of "Others/HandTutSteps" made once with every pointer hidden;
// DisableHand before any step does nothing, after one hides the pointers again.
TEST(TutorialTest, NextStepClonesTheHandsOnceAndDisableHandIsSafeBeforeIt) {
    PlanetGame g(ScreensTest::Offline());
    ASSERT_TRUE(g.BootToHome());
    TutorialMgr& tut = *g.world().Service<GameMgr>()->tutorialMgr;
    tut.DisableHand();
    EXPECT_EQ(tut.handTutGobj.Get(), nullptr);
    tut.NextStep();
    GameObject* hand = tut.handTutGobj.Get();
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(tut.tutGobj, nullptr);
    ASSERT_EQ(hand->transform().childCount(), 3);
    for (Transform* c : hand->transform().children()) EXPECT_FALSE(c->gameObject()->activeSelf());
    hand->transform().GetChild(0)->gameObject()->SetActive(true);
    tut.NextStep();
    EXPECT_EQ(tut.handTutGobj.Get(), hand) << "made once";
    tut.DisableHand();
    EXPECT_FALSE(hand->transform().GetChild(0)->gameObject()->activeSelf());
}

}  // namespace
