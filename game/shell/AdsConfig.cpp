/*
 * Expands one macro list of member names twice, to register the members as fields and to collect
 * their values. A new identifier must be added to the list as well as to the struct, or both
 * functions miss it.
 */
#include "game/shell/AdsConfig.h"

namespace velmora {

// clang-format off
#define VELMORA_ADS_CONFIG_FIELDS(X) \
    X(ID_ADMOB_ANDROID_APP) \
    X(ID_ADMOB_IOS_APP) \
    X(ID_ADMOB_ANDROID_BANNER) \
    X(ID_ADMOB_ANDROID_INTERSTITIAL) \
    X(ID_ADMOB_ANDROID_REWARDVIDEO) \
    X(ID_ADMOB_ANDROID_BANNER_PAUSEGAME) \
    X(ID_ADMOB_IOS_BANNER) \
    X(ID_ADMOB_IOS_INTERSTITIAL) \
    X(ID_ADMOB_IOS_REWARDVIDEO) \
    X(ID_ADMOB_IOS_BANNER_PAUSEGAME) \
    X(MaxSdkKey) \
    X(Applovin_Android_InterstitialAdUnitId) \
    X(Applovin_Android_RewardedAdUnitId) \
    X(Applovin_Android_BannerAdUnitId) \
    X(Applovin_Android_Inter_Splash) \
    X(Applovin_Android_RewardedInterstitialAdUnitId) \
    X(Applovin_Android_MRecAdUnitId) \
    X(Applovin_IOS_InterstitialAdUnitId) \
    X(Applovin_IOS_RewardedAdUnitId) \
    X(Applovin_IOS_BannerAdUnitId) \
    X(Applovin_IOS_RewardedInterstitialAdUnitId) \
    X(Applovin_IOS_MRecAdUnitId) \
    X(Applovin_admod_android) \
    X(Applovin_admod_ios)
// clang-format on

void AdsConfig::Fields(FieldList<AdsConfig>& f) {
// The member's own spelling becomes its registered name, so renaming a member also renames the
// field.
#define VELMORA_ADD(name) f.Add(#name, &AdsConfig::name);
    VELMORA_ADS_CONFIG_FIELDS(VELMORA_ADD)
#undef VELMORA_ADD
}

std::vector<std::string> AdsConfig::Secrets() const {
    std::vector<std::string> all;
// Empty values are left out because an empty string occurs in every text, which would make any
// search for a leak succeed.
#define VELMORA_PUSH(name) \
    if (!name.empty()) all.push_back(name);
    VELMORA_ADS_CONFIG_FIELDS(VELMORA_PUSH)
#undef VELMORA_PUSH
    return all;
}

}  // namespace velmora
