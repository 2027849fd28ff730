#pragma once
// The single entry point of every ad request of the game: the caller names the network, the kind
// of ad and a placement variant, and the request goes to that network's adapter (AdMob: nothing;
// AppLovin MAX: the real work). No operation reports an error: a refused or impossible request does
// nothing and readiness questions answer false.
#include <map>
#include <memory>

#include "game/services/BaseAds.h"

namespace velmora {

class GameMgr;
class Applovin;

class AdsMgr {
  public:
    explicit AdsMgr(GameMgr* _gameMgr);
    ~AdsMgr();
    AdsMgr(const AdsMgr&) = delete;
    AdsMgr& operator=(const AdsMgr&) = delete;

    GameMgr* gameMgr;
    std::map<AdsNetwork, std::unique_ptr<BaseAds>> dictAdsNetwork;

    void InitAds(AdsNetwork adsNetwork);
    void RequestAds(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType additionAdsType);
    void ShowAds(AdsNetwork adsNetwork, AdsType adsType,
                 AdditionAdsType additionAdsType = AdditionAdsType::General, AdsCallback callbackReward = {});
    void HideBanner(AdsNetwork adsNetwork, AdditionAdsType additionAdsType = AdditionAdsType::General);
    [[nodiscard]] bool CheckAdsLoaded(AdsNetwork adsNetwork, AdsType adsType,
                                      AdditionAdsType additionAdsType = AdditionAdsType::General);
    void ReloadBanner(AdsNetwork adsNetwork, AdditionAdsType additionAdsType = AdditionAdsType::General);

    // The footer of a screen stands on the banner: its height in pixels while the AppLovin banner
    // counts as loaded (CheckAdsLoaded(Applovin, Banner)), else 0.
    [[nodiscard]] float BannerHeightPixels();
    // The AppLovin adapter (for the state dump and tests).
    [[nodiscard]] Applovin* applovin() const;
    // How many times InitAds reached an adapter.
    int initCount = 0;

  private:
    [[nodiscard]] BaseAds* Adapter(AdsNetwork adsNetwork) const;
    void OnAppPaused(bool paused);
};

}  // namespace velmora
