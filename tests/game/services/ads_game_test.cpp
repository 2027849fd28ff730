#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ads/ads.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/analytics.h"
#include "game/objects/SimplePool.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/Applovin.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GameSettings.h"
#include "tests/e2e/game_run.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> AdLines(World& world) {
    std::vector<std::string> out;
    for (const std::string& line : world.log().Lines())
        if (line.find("Interstitial") != std::string::npos || line.find("Rewarded") != std::string::npos ||
            line.find("Banner") != std::string::npos || line.find("MAX") != std::string::npos)
            out.push_back(line);
    return out;
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

struct GameRun {
    explicit GameRun(const std::string& tag, std::vector<std::string> sets = {}, std::int64_t frames = 900) {
        dir = TempDir(tag);
        std::ofstream(dir / "play.txt") << "1.0 key Return\n";
        Options o = HeadlessOptions(dir / "profile", frames);
        o.replay = (dir / "play.txt").string();
        o.dumpState = (dir / "state.json").string();
        o.settingOverrides = std::move(sets);
        app = std::make_unique<GameApp>(o);
        code = app->Run();
        std::ifstream in(o.dumpState);
        std::stringstream text;
        text << in.rdbuf();
        dumpText = text.str();
        if (!dumpText.empty()) dump = Json::parse(dumpText);
    }
    fs::path dir;
    std::unique_ptr<GameApp> app;
    int code = -1;
    std::string dumpText;
    Json dump;
};

// Ten seconds of play as a player has them: the SDK starts once the network is there, one
// interstitial and one video wait loaded, and the gameplay screen stands on the banner, 50 dp high
// at the screen's density. No identifier or key reaches the log or the state dump.
TEST(AdsGameTest, APlayedRunShowsTheBannerAndWritesNoIdentifier) {
    GameRun run("ads_run");
    ASSERT_EQ(run.code, 0);
    const Json& ads = run.dump["ads"];
    EXPECT_EQ(ads["initialised"], true);
    EXPECT_EQ(ads["interstitial"]["loaded"], true);
    EXPECT_EQ(ads["rewarded"]["loaded"], true);
    EXPECT_EQ(ads["banner"]["showing"], true);
    EXPECT_NEAR(ads["banner"]["height"].get<float>(), 326.0f / 160.0f * 50.0f, 0.01f);
    EXPECT_EQ(ads["lastErrorCode"], "");
    World& world = run.app->world();
    const std::vector<std::string> lines = AdLines(world);
    EXPECT_EQ(Count(lines, "MAX SDK Initialized"), 1);
    EXPECT_EQ(Count(lines, "Banner ad loaded"), 1);
    // The banner's impression earned a plausible amount, reported to analytics.
    const Analytics* analytics = world.Service<Analytics>();
    ASSERT_NE(analytics, nullptr);
    ASSERT_FALSE(analytics->events().empty());
    const Analytics::Event& revenue = analytics->events().front();
    EXPECT_EQ(revenue.name, "ad_revenue");
    EXPECT_EQ(revenue.data["format"], "banner");
    EXPECT_GE(revenue.data["value"].get<double>(), 0.0002);
    EXPECT_LE(revenue.data["value"].get<double>(), 0.0012);
    EXPECT_EQ(Count(lines, "Banner ad revenue paid"), 1);
    // The same events are kept in the player's analytics file.
    std::ifstream analyticsFile(run.dir / "profile/analytics.jsonl");
    std::string firstEvent;
    ASSERT_TRUE(std::getline(analyticsFile, firstEvent));
    EXPECT_EQ(Json::parse(firstEvent)["event"], "ad_revenue");
    EXPECT_EQ(Json::parse(firstEvent)["params"], revenue.data);

    const GameSettings* settings = world.Service<GameSettings>();
    ASSERT_NE(settings, nullptr);
    const std::vector<std::string> secrets = settings->adsConfig.Secrets();
    ASSERT_GT(secrets.size(), 20u);
    std::string log;
    for (const std::string& line : world.log().Lines()) log += line + "\n";
    for (const std::string& secret : secrets) {
        if (secret.rfind("ENTER_", 0) == 0) continue;  // placeholders name no account
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log carries an identifier";
        EXPECT_EQ(run.dumpText.find(secret), std::string::npos) << "the state dump carries an identifier";
    }
}

// A run with no fill, set from the command line: every load fails with its code name, each format
// backs off on its own counter, and the banner still counts as loaded.
TEST(AdsGameTest, ARunWithNoFillRetriesWithBackOff) {
    GameRun run("ads_nofill", {"adNetwork.fillRate=0", "adNetwork.loadSeconds=0.2"});
    ASSERT_EQ(run.code, 0);
    const Json& ads = run.dump["ads"];
    EXPECT_EQ(ads["initialised"], true);
    EXPECT_EQ(ads["interstitial"]["loaded"], false);
    EXPECT_EQ(ads["rewarded"]["loaded"], false);
    EXPECT_EQ(ads["lastErrorCode"], "NoFill");
    // Loads of 0.2 s from 0.9 s on: failures at about 0.9, 3.1 and 7.3 s; the next one is due at 15.5.
    EXPECT_EQ(ads["interstitial"]["retryAttempt"], 3);
    EXPECT_EQ(ads["rewarded"]["retryAttempt"], 3);
    EXPECT_EQ(ads["banner"]["loaded"], true);
    EXPECT_EQ(ads["banner"]["showing"], true);
    const std::vector<std::string> lines = AdLines(run.app->world());
    EXPECT_EQ(Count(lines, "Interstitial failed to load with error code: NoFill"), 3);
    EXPECT_EQ(Count(lines, "Rewarded ad failed to load with error code: NoFill"), 3);
    EXPECT_EQ(Count(lines, "Banner ad failed to load with error code: NoFill"), 1);
}

// The same seed gives the same fills; the fills do not draw on the game's own random numbers.
TEST(AdsGameTest, FillsFollowTheSeed) {
    const std::vector<std::string> sets = {"adNetwork.fillRate=0.5", "adNetwork.loadSeconds=0.2"};
    GameRun a("ads_seed_a", sets, 700), b("ads_seed_b", sets, 700);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    EXPECT_EQ(AdLines(a.app->world()), AdLines(b.app->world()));
    EXPECT_EQ(a.dump["planet"], b.dump["planet"]);
}

// Without a network the game plays on with no ads; a network that comes back later starts them.
TEST(AdsGameTest, AdsStartOnlyOnceTheNetworkIsThere) {
    fs::path dir = TempDir("ads_network");
    Options o = HeadlessOptions(dir / "profile", -1);
    o.network = NetworkReachability::NotReachable;
    GameApp app(o);
    ASSERT_TRUE(app.Start());
    for (int i = 0; i < 450; ++i) app.Frame();
    ASSERT_NE(app.world().Service<PlanetMgr>(), nullptr) << "the game got home without a network";
    AdSdk* sdk = app.world().Service<AdSdk>();
    ASSERT_NE(sdk, nullptr);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_EQ(app.world().Service<GameMgr>()->adsMgr->initCount, 0) << "InitAds waits for the network";
    app.SetNetwork(NetworkReachability::ReachableViaLocalAreaNetwork);
    for (int i = 0; i < 360; ++i) app.Frame();
    EXPECT_EQ(app.world().Service<GameMgr>()->adsMgr->initCount, 1);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_TRUE(
        app.world().Service<GameMgr>()->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial));
}

// A locked planet is had for a video watched to the end: the gameplay screen's request, the video
// over a frozen and silent game, the reward, and the close button pressed with the pointer.
TEST(AdsGameTest, ALockedPlanetIsUnlockedByWatchingAVideoToTheEnd) {
    fs::path dir = TempDir("ads_reward");
    Options o = HeadlessOptions(dir / "profile", -1);
    o.settingOverrides = {"adNetwork.rewardedSeconds=4", "adNetwork.loadSeconds=0.5"};
    GameApp app(o);
    ASSERT_TRUE(app.Start());
    World& world = app.world();
    for (int i = 0; i < 400 && !(world.Service<PlanetMgr>() && world.Service<PlanetMgr>()->corouSlidePlanet);
         ++i)
        app.Frame();
    ASSERT_NE(world.Service<PlanetMgr>(), nullptr);
    GameMgr& gm = *world.Service<GameMgr>();
    PlanetMgr& pm = *world.Service<PlanetMgr>();
    auto key = [&](const char* name) {
        InputEvent e;
        e.kind = InputEventKind::KeyDown;
        e.key = name;
        app.Frame({e});
        e.kind = InputEventKind::KeyUp;
        app.Frame({e});
    };
    key("Return");
    for (int i = 0; i < 60 && !pm.IsInGameplay(); ++i) app.Frame();  // the home screen's closing
    ASSERT_TRUE(pm.IsInGameplay());
    for (int i = 0; i < 600 && !gm.adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo); ++i)
        app.Frame();
    ASSERT_TRUE(gm.adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo));
    // The gameplay screen asks for an interstitial on entering play: closed once its button is up.
    for (int i = 0; i < 2000 && world.Service<AdSdk>()->IsFullScreenAdShowing(); ++i) {
        if (world.Service<AdSdk>()->CloseButtonShown()) world.Service<AdSdk>()->PressClose();
        app.Frame();
    }
    ASSERT_FALSE(world.Service<AdSdk>()->IsFullScreenAdShowing());

    while (world.time().time < 2.5) app.Frame();  // past the small rockets' cool-down
    const int locked = 4;
    ASSERT_TRUE(gm.gameDataMgr->dataPlanets[locked].isUnlockByAds);
    gm.adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General,
                       [&gm, &pm, locked] {
                           gm.gameDataMgr->dataPlanets[locked].isUnlockByAds = false;
                           pm.SwitchPlanet(locked);
                       });
    AdSdk* sdk = world.Service<AdSdk>();
    ASSERT_TRUE(sdk && sdk->IsFullScreenAdShowing());
    auto mixer = world.Service<Resources>()->Load<AudioMixer>("MainMixed");
    const double frozen = world.time().time;
    for (int i = 0; i < 90; ++i) app.Frame();
    EXPECT_EQ(world.time().time, frozen) << "the game's time stands still under the video";
    EXPECT_LE(mixer->GetFloat("MasterVolume").value_or(0.0f), -80.0f) << "and its sound is off";
    EXPECT_TRUE(gm.gameDataMgr->dataPlanets[locked].isUnlockByAds) << "nothing is paid before the end";
    // A press on the video lands on the ad, not on the planet behind it.
    pm.weaponSelected = WeaponType::SmallRocket;
    auto live = [&] {
        int n = 0;
        for (auto& [prefab, pool] : SimplePool::pools(world).pools) n += pool->ActiveCount();
        return n;
    };
    const int shown = live();  // the gameplay screen is a pooled clone too
    InputEvent tap;
    tap.kind = InputEventKind::PointerDown;
    tap.x = 360;
    tap.y = 640;
    app.Frame({tap});
    tap.kind = InputEventKind::PointerUp;
    app.Frame({tap});
    for (int i = 0; i < 5; ++i) app.Frame();
    EXPECT_EQ(live(), shown) << "no weapon fired through the ad";

    for (int i = 0; i < 400 && gm.gameDataMgr->dataPlanets[locked].isUnlockByAds; ++i) app.Frame();
    EXPECT_FALSE(gm.gameDataMgr->dataPlanets[locked].isUnlockByAds);
    EXPECT_EQ(pm.currentPlanet, locked);
    EXPECT_TRUE(sdk->IsFullScreenAdShowing()) << "the end card waits for its close button";
    GameObject* close = world.Find("bt_ad_close");
    ASSERT_NE(close, nullptr) << "a shown button the replays can find by name";

    const Rect r = sdk->CloseButtonRect();
    InputEvent press;
    press.kind = InputEventKind::PointerDown;
    press.x = (r.xMin + r.xMax) / 2;
    press.y = (r.yMin + r.yMax) / 2;
    app.Frame({press});
    press.kind = InputEventKind::PointerUp;
    app.Frame({press});
    app.Frame();
    EXPECT_FALSE(sdk->IsFullScreenAdShowing());
    EXPECT_EQ(mixer->GetFloat("MasterVolume").value_or(-1.0f), 0.0f);
    for (int i = 0; i < 10; ++i) app.Frame();
    EXPECT_GT(world.time().time, frozen);
    EXPECT_EQ(gm.adsMgr->applovin()->rewardsPaid, 1);
    // The same press with the ad gone fires at the planet.
    tap.kind = InputEventKind::PointerDown;
    app.Frame({tap});
    tap.kind = InputEventKind::PointerUp;
    app.Frame({tap});
    for (int i = 0; i < 5; ++i) app.Frame();
    EXPECT_GT(live(), shown);
    EXPECT_TRUE(world.log().Contains("Rewarded ad dismissed"));
}

}  // namespace
