/*
 * Lists the ad settings by name and answers load requests with two stand-alone networks.
 * DesktopAdNetwork decides each fill by a seeded random draw, while ScriptedAdNetwork records the
 * request and plays back outcomes queued per format. Both answer at once; waiting for the load
 * time is left to the caller.
 */
#include "engine/ads/ads.h"

namespace velmora {

void AdNetworkSettings::Fields(FieldList<AdNetworkSettings>& f) {
    f.Add("loadSeconds", &AdNetworkSettings::loadSeconds)
        .Add("fillRate", &AdNetworkSettings::fillRate)
        .Add("closeButtonSeconds", &AdNetworkSettings::closeButtonSeconds)
        .Add("rewardedSeconds", &AdNetworkSettings::rewardedSeconds)
        .Add("bannerRefreshSeconds", &AdNetworkSettings::bannerRefreshSeconds)
        .Add("initSeconds", &AdNetworkSettings::initSeconds)
        .Add("bannerRevenueMin", &AdNetworkSettings::bannerRevenueMin)
        .Add("bannerRevenueMax", &AdNetworkSettings::bannerRevenueMax)
        .Add("interstitialRevenueMin", &AdNetworkSettings::interstitialRevenueMin)
        .Add("interstitialRevenueMax", &AdNetworkSettings::interstitialRevenueMax)
        .Add("rewardedRevenueMin", &AdNetworkSettings::rewardedRevenueMin)
        .Add("rewardedRevenueMax", &AdNetworkSettings::rewardedRevenueMax);
}

// Mixing in a constant gives this generator a different sequence from the SDK's own, which starts
// from the same seed.
DesktopAdNetwork::DesktopAdNetwork(const AdNetworkSettings& settings, std::uint64_t seed)
    : settings_(settings), random_(seed ^ 0xad5f111ull) {}

AdLoadOutcome DesktopAdNetwork::Load(AdFormat, const std::string&) {
    // One draw per load, whatever the rate, so the same seed gives the same sequence of fills.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    // The draw is below 1, so a rate of 1 fills every load and a rate of 0 none. The error beside
    // a filled outcome carries no meaning.
    if (draw < static_cast<double>(settings_.fillRate)) return {true, AdErrorCode::NoFill};
    return {false, AdErrorCode::NoFill};
}

AdLoadOutcome ScriptedAdNetwork::Load(AdFormat format, const std::string&) {
    // Recorded before the script is read, so requests with no scripted outcome are kept too;
    // without a clock their time is 0.
    requests.push_back({format, clock ? clock() : 0.0});
    auto& script = script_[static_cast<int>(format)];
    // An empty script means a fill. Otherwise outcomes are used up one per load, oldest first.
    if (script.empty()) return {true, AdErrorCode::NoFill};
    AdLoadOutcome next = script.front();
    script.erase(script.begin());
    return next;
}

}  // namespace velmora
