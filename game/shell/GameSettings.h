#pragma once
// Build settings of the game: store links, the configuration server, ad identifiers. They live in
// data/Config/settings.json so that no address or key is written into the code.
#include <string>

#include "engine/core/fields.h"

namespace velmora {

class Resources;

// Read once at start-up; the app keeps them as a world service.
struct GameSettings {
    std::string LINK_RATE_ANDROID;
    std::string LINK_RATE_IOS;
    std::string URL_ASSET_BUNDLE;
    // The HTTPS host of the remote configuration; empty means nothing is ever downloaded.
    std::string configHost;
    std::string configPathAndroid = "/Adc/velmora_android.json";
    std::string configPathIOS = "/Adc/velmora_ios.json";
    // PEM file of the certificates HTTPS requests trust instead of the system's; empty means the
    // system's. A relative path is read from the resource folder.
    std::string httpCaBundle;
    std::string admobAppIdAndroid;
    std::string admobAppIdIOS;
    // The AdMob ad unit identifiers the built-in configuration records carry.
    std::string admobBannerAndroid;
    std::string admobInterAndroid;
    std::string admobRewardAndroid;
    std::string admobBannerIOS;
    std::string admobInterIOS;
    std::string admobRewardIOS;
    std::string applovinSdkKey;
    std::string adUnitBanner;
    std::string adUnitInterstitial;
    std::string adUnitRewarded;
    std::string adUnitRewardedInterstitial = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string adUnitMrec = "ENTER_MREC_AD_UNIT_ID_HERE";

    static void Fields(FieldList<GameSettings>& f);
};

// Reads data/Config/settings.json; a missing file gives the defaults, a broken one throws.
[[nodiscard]] GameSettings LoadGameSettings(Resources& resources);

}  // namespace velmora
