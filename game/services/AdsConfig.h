#pragma once
// The ad identifiers of the build: the AdMob application and ad units, the AppLovin MAX SDK key and
// ad units. They are settings ("AdsConfig" in data/Config/settings.json) and secrets of a kind: no
// code writes them to the log, the state dump or an error message.
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace velmora {

struct AdsConfig {
    std::string ID_ADMOB_ANDROID_APP = "ca-app-pub-0000000000000000~0000000000";
    std::string ID_ADMOB_IOS_APP = "ca-app-pub-0000000000000000~0000000001";
    std::string ID_ADMOB_ANDROID_BANNER = "ca-app-pub-0000000000000000/0000000001";
    std::string ID_ADMOB_ANDROID_INTERSTITIAL = "ca-app-pub-0000000000000000/0000000002";
    std::string ID_ADMOB_ANDROID_REWARDVIDEO = "ca-app-pub-0000000000000000/0000000003";
    std::string ID_ADMOB_ANDROID_BANNER_PAUSEGAME = "ca-app-pub-0000000000000000/0000000004";
    std::string ID_ADMOB_IOS_BANNER = "ca-app-pub-0000000000000000/0000000011";
    std::string ID_ADMOB_IOS_INTERSTITIAL = "ca-app-pub-0000000000000000/0000000012";
    std::string ID_ADMOB_IOS_REWARDVIDEO = "ca-app-pub-0000000000000000/0000000013";
    std::string ID_ADMOB_IOS_BANNER_PAUSEGAME = "ca-app-pub-0000000000000000/0000000014";
    // The AppLovin MAX SDK key: 86 letters, digits, "-" and "_". Empty: the SDK never initialises.
    std::string MaxSdkKey;
    std::string Applovin_Android_InterstitialAdUnitId = "0000000000000002";
    std::string Applovin_Android_RewardedAdUnitId = "0000000000000003";
    std::string Applovin_Android_BannerAdUnitId = "0000000000000001";
    std::string Applovin_Android_Inter_Splash = "0000000000000004";
    std::string Applovin_Android_RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string Applovin_Android_MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
    std::string Applovin_IOS_InterstitialAdUnitId = "0000000000000012";
    std::string Applovin_IOS_RewardedAdUnitId = "0000000000000013";
    std::string Applovin_IOS_BannerAdUnitId = "0000000000000011";
    std::string Applovin_IOS_RewardedInterstitialAdUnitId;
    std::string Applovin_IOS_MRecAdUnitId;
    std::string Applovin_admod_android = "ca-app-pub-0000000000000000~0000000000";
    std::string Applovin_admod_ios = "ca-app-pub-0000000000000000~0000000001";

    static void Fields(FieldList<AdsConfig>& f);
    // Every identifier and the key, for checks that none of them leaks.
    [[nodiscard]] std::vector<std::string> Secrets() const;
};

}  // namespace velmora
