#pragma once
// The ad identifiers of the build: the AdMob application and ad units, the AppLovin MAX SDK key and
// ad units. They are settings ("AdsConfig" in data/Config/settings.json) and secrets of a kind: no
// code writes them to the log, the state dump or an error message.
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace velmora {

struct AdsConfig {
    // Unset until the settings file names them; only the two unconfigured units have fixed texts.
    std::string ID_ADMOB_ANDROID_APP;
    std::string ID_ADMOB_IOS_APP;
    std::string ID_ADMOB_ANDROID_BANNER;
    std::string ID_ADMOB_ANDROID_INTERSTITIAL;
    std::string ID_ADMOB_ANDROID_REWARDVIDEO;
    std::string ID_ADMOB_ANDROID_BANNER_PAUSEGAME;
    std::string ID_ADMOB_IOS_BANNER;
    std::string ID_ADMOB_IOS_INTERSTITIAL;
    std::string ID_ADMOB_IOS_REWARDVIDEO;
    std::string ID_ADMOB_IOS_BANNER_PAUSEGAME;
    // The AppLovin MAX SDK key: 86 letters, digits, "-" and "_". Empty: the SDK never initialises.
    std::string MaxSdkKey;
    std::string Applovin_Android_InterstitialAdUnitId;
    std::string Applovin_Android_RewardedAdUnitId;
    std::string Applovin_Android_BannerAdUnitId;
    std::string Applovin_Android_Inter_Splash;
    std::string Applovin_Android_RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string Applovin_Android_MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
    std::string Applovin_IOS_InterstitialAdUnitId;
    std::string Applovin_IOS_RewardedAdUnitId;
    std::string Applovin_IOS_BannerAdUnitId;
    std::string Applovin_IOS_RewardedInterstitialAdUnitId;
    std::string Applovin_IOS_MRecAdUnitId;
    std::string Applovin_admod_android;
    std::string Applovin_admod_ios;

    static void Fields(FieldList<AdsConfig>& f);
    // Every identifier and the key, for checks that none of them leaks.
    [[nodiscard]] std::vector<std::string> Secrets() const;
};

}  // namespace velmora
