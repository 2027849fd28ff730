#include <gtest/gtest.h>

#include "game/services/AdsMgr.h"
#include "tests/game/services/ads_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

using ApplovinTest = AdsFixture;

bool Near(const std::vector<double>& got, const std::vector<double>& want) {
    if (got.size() < want.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i)
        if (std::abs(got[i] - want[i]) > 2 * AdsFixture::kDt) return false;
    return true;
}

std::string Join(const std::vector<double>& v) {
    std::string s;
    for (double d : v) s += std::to_string(d) + " ";
    return s;
}

// The initialised handler loads the interstitial, then the rewarded video, then creates the
// banner; the banner counts as loaded from its creation and stays so after its load fails.
TEST_F(ApplovinTest, InitialisedHandlerLoadsInOrderAndTheBannerCountsAsLoadedAtOnce) {
    network->Push(AdFormat::Banner, {false, AdErrorCode::NetworkError});
    ads->Init();
    EXPECT_FALSE(ads->IsBannerLoaded(AdditionAdsType::General)) << "nothing happens before the SDK's signal";
    Run(0.5 + kDt);
    ASSERT_TRUE(sdk->IsInitialized());
    EXPECT_TRUE(ads->IsBannerLoaded(AdditionAdsType::General)) << "set in the handler, before any load";
    ASSERT_EQ(network->requests.size(), 3u);
    EXPECT_EQ(network->requests[0].format, AdFormat::Interstitial);
    EXPECT_EQ(network->requests[1].format, AdFormat::Rewarded);
    EXPECT_EQ(network->requests[2].format, AdFormat::Banner);
    EXPECT_FALSE(ads->IsInterstitialLoaded(AdditionAdsType::General)) << "a load takes its time";
    Run(1.5);
    EXPECT_TRUE(ads->IsInterstitialLoaded(AdditionAdsType::General));
    EXPECT_TRUE(ads->IsRewardVideoLoaded(AdditionAdsType::General));
    EXPECT_TRUE(ads->IsBannerLoaded(AdditionAdsType::General)) << "a banner load failure never clears it";
    EXPECT_TRUE(world.log().Contains("Banner ad failed to load with error code: NetworkError"));
    EXPECT_FALSE(sdk->IsBannerShowing()) << "created hidden";
    ads->ShowBanner(AdditionAdsType::General);
    EXPECT_TRUE(sdk->IsBannerShowing());
    const std::vector<std::string> lines = world.log().Lines();
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("MAX SDK Initialized"), at("Interstitial loaded"));
}

// Each format backs off on its own counter: 2, 4, 8, 16, 32 and then 64 s for every further
// failure, never giving up; a success resets the counter, so the next failure waits 2 s again.
TEST_F(ApplovinTest, FailedLoadsBackOffPerFormatAndASuccessResetsTheCounter) {
    network->PushFailures(AdFormat::Interstitial, 3);
    network->Push(AdFormat::Interstitial, {true, AdErrorCode::NoFill});
    network->PushFailures(AdFormat::Interstitial, 1, AdErrorCode::NetworkError);
    network->PushFailures(AdFormat::Rewarded, 8);
    ads->Init();
    Run(20.0);
    // A load takes 1 s; the retry waits after the failure is reported.
    std::vector<double> inter = Gaps(RequestTimes(AdFormat::Interstitial));
    EXPECT_TRUE(Near(inter, {1 + 2, 1 + 4, 1 + 8})) << Join(inter);
    ASSERT_TRUE(ads->IsInterstitialLoaded(AdditionAdsType::General));
    EXPECT_EQ(ads->interstitialRetryAttempt, 0) << "the success reset it";
    EXPECT_TRUE(world.log().Contains("Interstitial failed to load with error code: NoFill"));

    // Shown and closed: reloaded at once; that load fails and is retried after 2 s.
    ads->ShowInterstitial(AdditionAdsType::General, {});
    Run(3.0 + kDt);
    const double closedAt = world.timers().Now();
    Close();
    Run(4.0);
    inter = RequestTimes(AdFormat::Interstitial);
    ASSERT_GE(inter.size(), 6u);
    EXPECT_NEAR(inter[4], closedAt, 2 * kDt) << "reloaded as soon as it was dismissed";
    EXPECT_NEAR(inter[5] - inter[4], 1 + 2, 2 * kDt) << "the counter started again from one";
    EXPECT_EQ(ads->lastErrorCode, "NetworkError") << "the last failure line named its code";

    Run(250.0);
    const std::vector<double> rewarded = Gaps(RequestTimes(AdFormat::Rewarded));
    EXPECT_TRUE(Near(rewarded, {1 + 2, 1 + 4, 1 + 8, 1 + 16, 1 + 32, 1 + 64, 1 + 64, 1 + 64}))
        << Join(rewarded);
    EXPECT_TRUE(ads->IsRewardVideoLoaded(AdditionAdsType::General)) << "the ninth load filled";
    EXPECT_EQ(ads->rewardedRetryAttempt, 0);
}

// Shown only with the switch on, the delay over (equality passes) and an ad ready; the mark moves
// only when one is shown; refused requests are dropped, not queued.
TEST_F(ApplovinTest, InterstitialPacing) {
    InitAndLoad();
    struct Case {
        const char* what;
        int showInter;
        double now;
        float markBefore;
        bool shows;
    } cases[] = {
        {"the first of a run, from the -1000 start", 1, 5.0, -1000.0f, true},
        {"10 s after the last one", 1, 70.0, 60.0f, false},
        {"exactly inter_delay after the last one", 1, 160.0, 100.0f, true},
        {"switched off", 0, 500.0, -1000.0f, false},
    };
    for (const Case& c : cases) {
        config.admob_show_inter = c.showInter;
        world.time().time = c.now;
        mark = c.markBefore;
        ASSERT_TRUE(ads->IsInterstitialLoaded(AdditionAdsType::General)) << c.what;
        ads->ShowInterstitial(AdditionAdsType::General, {});
        EXPECT_EQ(sdk->IsFullScreenAdShowing(), c.shows) << c.what;
        EXPECT_FLOAT_EQ(mark, c.shows ? static_cast<float>(c.now) : c.markBefore) << c.what;
        if (c.shows) {
            Run(3.0 + kDt);
            Close();
            Run(1.5);  // the reload
        }
    }
    // None ready (the reload after this show fails): nothing shows and the mark stays.
    config.admob_show_inter = 1;
    network->PushFailures(AdFormat::Interstitial, 1);
    ads->ShowInterstitial(AdditionAdsType::General, {});
    Run(3.0 + kDt);
    Close();
    Run(1.5);
    ASSERT_FALSE(ads->IsInterstitialLoaded(AdditionAdsType::General));
    world.time().time = 2000.0;
    mark = -1000.0f;
    ads->ShowInterstitial(AdditionAdsType::General, {});
    EXPECT_FALSE(sdk->IsFullScreenAdShowing());
    EXPECT_FLOAT_EQ(mark, -1000.0f);
    EXPECT_EQ(ads->interstitialsShown, 3);
}

// A full-screen ad stops the game's time and hands it back when it is closed.
TEST_F(ApplovinTest, GameTimeStandsStillWhileAFullScreenAdIsShown) {
    InitAndLoad();
    std::vector<bool> pauses;
    sdk->SetAppPauseListener([&](bool paused) { pauses.push_back(paused); });
    world.time().timeScale = 0.5f;
    ads->ShowInterstitial(AdditionAdsType::General, {});
    const double frozen = world.time().time;
    Run(2.0);
    EXPECT_FALSE(sdk->CloseButtonShown()) << "the close button waits a few seconds";
    Run(1.5);
    EXPECT_EQ(world.time().time, frozen);
    // The game sets its scale inside a frame while the ad is up (going home does).
    world.mainThread().Post([&] { world.time().timeScale = 0.75f; });
    Run(0.5);
    EXPECT_EQ(world.time().time, frozen) << "still stopped";
    Close();
    EXPECT_EQ(world.time().timeScale, 0.75f) << "the game's own scale comes back";
    Run(1.0);
    EXPECT_GT(world.time().time, frozen);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(world.log().Contains("Interstitial dismissed"));
}

// The reward comes only from the SDK's reward event, once per show; a video forbidden by the
// configuration is never offered; closing a video early pays nothing.
TEST_F(ApplovinTest, RewardedVideoPaysOncePerShowAndOnlyWhenWatchedToTheEnd) {
    InitAndLoad();
    int paid = 0;
    auto reward = [&] { ++paid; };

    config.admob_show_reward = 0;
    EXPECT_FALSE(ads->IsRewardVideoLoaded(AdditionAdsType::General)) << "switched off: not offered";
    ads->ShowRewardvideo(AdditionAdsType::General, reward);
    EXPECT_FALSE(sdk->IsFullScreenAdShowing());
    sdk->Rewarded.OnAdReceivedRewardEvent.Invoke("x", AdReward{}, AdInfo{});
    Run(kDt);
    EXPECT_EQ(paid, 0);

    config.admob_show_reward = 1;
    ASSERT_TRUE(ads->IsRewardVideoLoaded(AdditionAdsType::General));
    ads->ShowRewardvideo(AdditionAdsType::General, reward);
    ASSERT_TRUE(sdk->IsFullScreenAdShowing());
    Run(4.0);
    Close();  // early: the close button is up after 3 s
    Run(kDt);
    EXPECT_EQ(paid, 0) << "closed before the end";
    EXPECT_TRUE(world.log().Contains("Rewarded ad dismissed"));

    Run(1.5);
    ASSERT_TRUE(ads->IsRewardVideoLoaded(AdditionAdsType::General)) << "reloaded after the close";
    ads->ShowRewardvideo(AdditionAdsType::General, reward);
    Run(10.0 + 2 * kDt);
    EXPECT_EQ(paid, 1) << "watched to the end";
    EXPECT_TRUE(sdk->IsFullScreenAdShowing()) << "the end card stays until closed";
    sdk->Rewarded.OnAdReceivedRewardEvent.Invoke("x", AdReward{}, AdInfo{});
    network->PushFailures(AdFormat::Rewarded, 1);  // for the reload after this close
    Close();
    EXPECT_EQ(paid, 1) << "a repeated reward event grants nothing";
    EXPECT_EQ(ads->rewardsPaid, 1);

    // None ready: the callback is stored and runs when a reward arrives later, once.
    Run(1.5);
    ASSERT_FALSE(ads->IsRewardVideoLoaded(AdditionAdsType::General));
    int late = 0;
    ads->ShowRewardvideo(AdditionAdsType::General, [&] { ++late; });
    EXPECT_FALSE(sdk->IsFullScreenAdShowing());
    sdk->Rewarded.OnAdReceivedRewardEvent.Invoke("x", AdReward{}, AdInfo{});
    sdk->Rewarded.OnAdReceivedRewardEvent.Invoke("x", AdReward{}, AdInfo{});
    EXPECT_EQ(late, 1);
    EXPECT_EQ(paid, 1);
}

// Nothing loads while the network cannot be reached; the retries find it when it comes back.
TEST_F(ApplovinTest, NothingLoadsWhileTheNetworkIsUnreachable) {
    reachability = NetworkReachability::NotReachable;
    ads->Init();
    Run(10.0);
    EXPECT_FALSE(sdk->IsInitialized()) << "the SDK cannot start without a network";
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    Run(5.0 + kDt);
    ASSERT_TRUE(sdk->IsInitialized());
    ASSERT_TRUE(ads->IsInterstitialLoaded(AdditionAdsType::General));
    // The network goes; the interstitial is shown and closed, and its reloads find no network.
    reachability = NetworkReachability::NotReachable;
    ads->ShowInterstitial(AdditionAdsType::General, {});
    Run(3.0 + kDt);
    Close();
    Run(10.0);
    EXPECT_FALSE(ads->IsInterstitialLoaded(AdditionAdsType::General));
    EXPECT_EQ(ads->lastErrorCode, "NetworkError");
    EXPECT_GE(ads->interstitialRetryAttempt, 2);
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    Run(40.0);
    EXPECT_TRUE(ads->IsInterstitialLoaded(AdditionAdsType::General));
    EXPECT_TRUE(ads->IsRewardVideoLoaded(AdditionAdsType::General));
}

// Requests to AdMob and requests of a kind outside the three do nothing and answer false; the
// adapter of each network gets exactly the request of its kind.
TEST(AdsMgrTest, DispatchesByNetworkAndKind) {
    struct Recorder : BaseAds {
        std::vector<std::string> calls;
        void RequestBanner(AdditionAdsType) override { calls.push_back("RequestBanner"); }
        void RequestInterstitial(AdditionAdsType) override { calls.push_back("RequestInterstitial"); }
        void RequestRewardvideo(AdditionAdsType) override { calls.push_back("RequestRewardvideo"); }
        void ShowBanner(AdditionAdsType) override { calls.push_back("ShowBanner"); }
        void HideBanner(AdditionAdsType) override { calls.push_back("HideBanner"); }
        void ShowInterstitial(AdditionAdsType t, AdsCallback cb) override {
            BaseAds::ShowInterstitial(t, std::move(cb));
            calls.push_back("ShowInterstitial");
        }
        void ShowRewardvideo(AdditionAdsType t, AdsCallback cb) override {
            BaseAds::ShowRewardvideo(t, std::move(cb));
            calls.push_back("ShowRewardvideo");
        }
        bool IsBannerLoaded(AdditionAdsType) override { return true; }
        bool IsInterstitialLoaded(AdditionAdsType) override { return true; }
        bool IsRewardVideoLoaded(AdditionAdsType) override { return true; }
    };
    AdsMgr mgr(nullptr);
    ASSERT_EQ(mgr.dictAdsNetwork.size(), 2u);
    auto recorder = std::make_unique<Recorder>();
    Recorder& rec = *recorder;
    mgr.dictAdsNetwork[AdsNetwork::Applovin] = std::move(recorder);
    const AdsType bogus = static_cast<AdsType>(7);
    for (AdsType t : {AdsType::Banner, AdsType::Interstitial, AdsType::RewardVideo, bogus}) {
        mgr.RequestAds(AdsNetwork::Applovin, t, AdditionAdsType::General);
        mgr.ShowAds(AdsNetwork::Applovin, t, AdditionAdsType::General, [] {});
        EXPECT_EQ(mgr.CheckAdsLoaded(AdsNetwork::Applovin, t), t != bogus);
        mgr.RequestAds(AdsNetwork::Admob, t, AdditionAdsType::General);
        mgr.ShowAds(AdsNetwork::Admob, t, AdditionAdsType::General, [] {});
        EXPECT_FALSE(mgr.CheckAdsLoaded(AdsNetwork::Admob, t));
    }
    mgr.HideBanner(AdsNetwork::Applovin);
    mgr.ReloadBanner(AdsNetwork::Applovin);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"RequestBanner", "ShowBanner", "RequestInterstitial",
                                                   "ShowInterstitial", "RequestRewardvideo",
                                                   "ShowRewardvideo", "HideBanner"}));
    EXPECT_TRUE(rec.callbackInterstitialClose) << "stored by the base";
    EXPECT_TRUE(rec.callbackRewardvideoDone);
    EXPECT_EQ(mgr.BannerHeightPixels(), 0.0f) << "the recorder is no AppLovin adapter with an SDK";
}

}  // namespace
