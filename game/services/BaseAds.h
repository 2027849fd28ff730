#pragma once
// The base of every ad-network adapter, and the AdMob adapter, which carries no behaviour: every
// request to it does nothing and every readiness question answers false.
#include <cstdint>
#include <functional>

namespace velmora {

enum class AdsNetwork : std::int32_t { Admob = 0, Applovin = 1 };
enum class AdsType : std::int32_t { Banner = 0, Interstitial = 1, RewardVideo = 2 };
enum class AdditionAdsType : std::int32_t { General = 0, BannerPauseGame = 1 };

using AdsCallback = std::function<void()>;

class BaseAds {
  public:
    virtual ~BaseAds() = default;

    // What to run when the user has earned the reward of the current rewarded video.
    AdsCallback callbackRewardvideoDone;
    // The close callback given with the last interstitial request (stored, never run).
    AdsCallback callbackInterstitialClose;

    virtual void Init() {}
    virtual void RequestBanner(AdditionAdsType) {}
    virtual void RequestInterstitial(AdditionAdsType) {}
    virtual void RequestRewardvideo(AdditionAdsType) {}
    virtual void ShowBanner(AdditionAdsType) {}
    virtual void HideBanner(AdditionAdsType) {}
    virtual void ShowInterstitial(AdditionAdsType, AdsCallback callbackInterClose) {
        callbackInterstitialClose = std::move(callbackInterClose);
    }
    virtual void ShowRewardvideo(AdditionAdsType, AdsCallback callbackrewardDone) {
        callbackRewardvideoDone = std::move(callbackrewardDone);
    }
    [[nodiscard]] virtual bool IsBannerLoaded(AdditionAdsType) { return false; }
    [[nodiscard]] virtual bool IsInterstitialLoaded(AdditionAdsType) { return false; }
    [[nodiscard]] virtual bool IsRewardVideoLoaded(AdditionAdsType) { return false; }
};

class Admob : public BaseAds {};

}  // namespace velmora
