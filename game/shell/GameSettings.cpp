#include "game/shell/GameSettings.h"

#include "engine/assets/record_reader.h"
#include "engine/assets/resources.h"

namespace velmora {

void GameSettings::Fields(FieldList<GameSettings>& f) {
    f.Add("LINK_RATE_ANDROID", &GameSettings::LINK_RATE_ANDROID)
        .Add("LINK_RATE_IOS", &GameSettings::LINK_RATE_IOS)
        .Add("URL_ASSET_BUNDLE", &GameSettings::URL_ASSET_BUNDLE)
        .Add("configHost", &GameSettings::configHost)
        .Add("configPathAndroid", &GameSettings::configPathAndroid)
        .Add("configPathIOS", &GameSettings::configPathIOS)
        .Add("httpCaBundle", &GameSettings::httpCaBundle)
        .Add("admobAppIdAndroid", &GameSettings::admobAppIdAndroid)
        .Add("admobAppIdIOS", &GameSettings::admobAppIdIOS)
        .Add("admobBannerAndroid", &GameSettings::admobBannerAndroid)
        .Add("admobInterAndroid", &GameSettings::admobInterAndroid)
        .Add("admobRewardAndroid", &GameSettings::admobRewardAndroid)
        .Add("admobBannerIOS", &GameSettings::admobBannerIOS)
        .Add("admobInterIOS", &GameSettings::admobInterIOS)
        .Add("admobRewardIOS", &GameSettings::admobRewardIOS)
        .Add("applovinSdkKey", &GameSettings::applovinSdkKey)
        .Add("adUnitBanner", &GameSettings::adUnitBanner)
        .Add("adUnitInterstitial", &GameSettings::adUnitInterstitial)
        .Add("adUnitRewarded", &GameSettings::adUnitRewarded)
        .Add("adUnitRewardedInterstitial", &GameSettings::adUnitRewardedInterstitial)
        .Add("adUnitMrec", &GameSettings::adUnitMrec);
}

GameSettings LoadGameSettings(Resources& resources) {
    GameSettings s;
    auto file = resources.Locate("Config/settings", {".json"});
    if (!file) return s;
    JsonFile json = ReadJsonFile(*file, "Config/settings.json");
    ReadRecord(json, json.root, "", s);
    return s;
}

}  // namespace velmora
