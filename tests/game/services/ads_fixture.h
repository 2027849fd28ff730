#pragma once
// The AppLovin adapter on the desktop SDK with a scripted network, in a world of its own on a
// virtual clock: loads take one second and fill unless the script says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "game/services/Applovin.h"
#include "game/services/ModelConfigGameServer.h"

namespace velmora::testing {

class AdsFixture : public ::testing::Test {
  public:
    static constexpr float kDt = 0.05f;

  protected:
    void SetUp() override {
        world.SetService<Screen>(&screen);
        network = std::make_shared<ScriptedAdNetwork>(1.0);
        network->clock = [this] { return world.timers().Now(); };
        AdSdkDef def;
        def.network = network;
        def.present = false;
        def.reachability = [this] { return reachability; };
        def.settings.initSeconds = 0.5f;
        def.settings.closeButtonSeconds = 3.0f;
        def.settings.rewardedSeconds = 10.0f;
        sdk = std::make_unique<AdSdk>(world, def);
        config.admob_show_banner = config.admob_show_inter = config.admob_show_reward = 1;
        config.inter_delay = 60;
        ids.MaxSdkKey = std::string(86, 'k');
        ids.Applovin_Android_InterstitialAdUnitId = "00000000000000a1";
        ids.Applovin_Android_RewardedAdUnitId = "00000000000000a2";
        ids.Applovin_Android_BannerAdUnitId = "00000000000000a3";
        ApplovinContext ctx;
        ctx.world = &world;
        ctx.sdk = [this] { return sdk.get(); };
        ctx.config = [this] { return &config; };
        ctx.markTimeLastShowInter = [this] { return &mark; };
        ctx.ids = [this]() -> const AdsConfig& { return ids; };
        ads = std::make_unique<Applovin>(ctx);
    }
    void TearDown() override {
        ads.reset();
        sdk.reset();
    }

    void Run(double seconds) {
        const double until = world.time().unscaledTime + seconds;
        while (world.time().unscaledTime + 1e-9 < until) world.Step(kDt);
    }
    // Init and the SDK's signal, with the first loads done.
    void InitAndLoad() {
        ads->Init();
        Run(2.0);
    }
    [[nodiscard]] std::vector<double> RequestTimes(AdFormat format) const {
        std::vector<double> at;
        for (auto& r : network->requests)
            if (r.format == format) at.push_back(r.at);
        return at;
    }
    [[nodiscard]] static std::vector<double> Gaps(const std::vector<double>& at) {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
        return gaps;
    }
    // Closes the full-screen ad shown, as a press on its close button would.
    void Close() {
        ASSERT_TRUE(sdk->CloseButtonShown());
        sdk->PressClose();
        Run(kDt);
    }

    World world;
    Screen screen;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::shared_ptr<ScriptedAdNetwork> network;
    std::unique_ptr<AdSdk> sdk;
    ModelConfigGameServer config;
    AdsConfig ids;
    float mark = -1000.0f;
    std::unique_ptr<Applovin> ads;
};

}  // namespace velmora::testing
