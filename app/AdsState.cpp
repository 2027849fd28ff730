/*
 * Describes the ads to the rest of the app: one function builds the definition GameApp hands to
 * the ad SDK, the other two serve the state dump. The dump asks the manager what is loaded and the
 * SDK what is showing, and takes its counters from the manager's Applovin object.
 */
#include "app/AdsState.h"

#include "engine/ads/ads.h"
#include "engine/core/screen.h"
#include "game/services/AdsMgr.h"
#include "game/services/Applovin.h"
#include "game/shell/GameSettings.h"

namespace velmora {

AdSdkDef DesktopAdSdkDef(const GameSettings& settings, std::uint64_t seed, const Screen& screen) {
    AdSdkDef def;
    def.settings = settings.adNetwork;
    def.seed = seed;
    // The callback holds a reference and reads the field at each call, so `screen` must outlive
    // the definition and every copy of the callback.
    def.reachability = [&screen] { return screen.reachability; };
    for (const char* planet :
         {"Earth", "Mars", "Saturn", "Jupiter", "Neptune", "Venus", "Uranus", "Mercury", "Pluto"})
        def.houseAds.push_back(
            {std::string("Textures/Icons/Planet_") + planet, std::string("Blow ") + planet + " to pieces!"});
    return def;
}

Json AdsStateDump(AdsMgr& ads, const AdSdk* sdk) {
    Json j;
    const Applovin* a = ads.applovin();
    j["initialised"] = sdk && sdk->IsInitialized();
    auto format = [&](AdFormat f, bool loaded) {
        // Without an SDK a format reads as Idle and not showing, while `loaded` still comes from
        // the manager.
        const AdUnitState state = sdk ? sdk->StateOf(f) : AdUnitState::Idle;
        return Json{{"loaded", loaded},
                    {"showing", state == AdUnitState::Showing},
                    {"state", AdUnitStateName(state)}};
    };
    Json inter =
        format(AdFormat::Interstitial, ads.CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial));
    Json reward = format(AdFormat::Rewarded, ads.CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo));
    // Without an Applovin object these keys are absent, not zero.
    if (a) {
        inter["retryAttempt"] = a->interstitialRetryAttempt;
        inter["shown"] = a->interstitialsShown;
        reward["retryAttempt"] = a->rewardedRetryAttempt;
        reward["rewardsPaid"] = a->rewardsPaid;
        j["lastErrorCode"] = a->lastErrorCode;
    }
    j["interstitial"] = inter;
    j["rewarded"] = reward;
    j["banner"] = {{"loaded", ads.CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Banner)},
                   {"showing", sdk && sdk->IsBannerShowing()},
                   {"height", ads.BannerHeightPixels()}};
    if (sdk && sdk->CloseButtonShown()) {
        const Rect r = sdk->CloseButtonRect();
        j["closeButton"] = {r.xMin, r.yMin, r.xMax, r.yMax};
    }
    return j;
}

Json RedactAdIds(Json config) {
    // contains() comes first because operator[] on a mutable Json would add a missing key as null.
    // An empty identifier stays empty, so the dump still tells a set one from an unset one.
    for (const char* key : {"admob_banner", "admob_inter", "admob_native", "admob_reward", "admob_account"})
        if (config.contains(key) && config[key].is_string() && !config[key].get<std::string>().empty())
            config[key] = "(set)";
    return config;
}

}  // namespace velmora
