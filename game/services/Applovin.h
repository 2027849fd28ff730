#pragma once
// The AppLovin MAX adapter: initialises the SDK, keeps one interstitial and one rewarded video
// loaded (reloading after each use or failure, backing off 2, 4, ... 64 s after failed loads, each
// format on its own counter, never giving up), gates every show on the remote configuration and the
// interstitial pacing, and turns the SDK's reward event into the caller's reward callback. It writes
// a fixed log line for every SDK event; no identifier is ever written.
#include <functional>
#include <memory>
#include <string>

#include "game/services/BaseAds.h"
#include "game/shell/AdsConfig.h"

namespace velmora {

class AdSdk;
class World;
struct ModelConfigGameServer;

// What the adapter reaches outside itself; the ads manager fills it from the game manager.
struct ApplovinContext {
    World* world = nullptr;
    // The SDK of the run (null: no ads at all).
    std::function<AdSdk*()> sdk;
    // The remote configuration record in force (null: none yet, every show refused).
    std::function<const ModelConfigGameServer*()> config;
    // `GeneralVariables.markTimeLastShowInter` (null: none yet).
    std::function<float*()> markTimeLastShowInter;
    std::function<const AdsConfig&()> ids;
};

class Applovin : public BaseAds {
  public:
    explicit Applovin(ApplovinContext context);
    ~Applovin() override;

    bool isBannerShowing = false;  // no operation reads or writes it
    bool isMRecShowing = false;
    bool isBannerLoaded = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;

    void Init() override;
    void RequestBanner(AdditionAdsType additionType) override;
    void RequestInterstitial(AdditionAdsType additionType) override;
    void RequestRewardvideo(AdditionAdsType additionType) override;
    void ShowBanner(AdditionAdsType additionType) override;
    void HideBanner(AdditionAdsType additionType) override;
    void ShowInterstitial(AdditionAdsType additionType, AdsCallback callbackInterClose) override;
    void ShowRewardvideo(AdditionAdsType additionType, AdsCallback callbackrewardDone) override;
    [[nodiscard]] bool IsBannerLoaded(AdditionAdsType additionType) override;
    [[nodiscard]] bool IsInterstitialLoaded(AdditionAdsType additionType) override;
    [[nodiscard]] bool IsRewardVideoLoaded(AdditionAdsType additionType) override;

    [[nodiscard]] std::string GetIdBanner(AdditionAdsType additionType) const;
    [[nodiscard]] std::string GetIdInterstitial(AdditionAdsType additionType) const;
    [[nodiscard]] std::string GetIdRewardVideo(AdditionAdsType additionType) const;
    [[nodiscard]] std::string GetIdRewardInterstitial(AdditionAdsType additionType) const;
    [[nodiscard]] std::string GetIdMREC(AdditionAdsType additionType) const;

    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void InitializeRewardedInterstitialAds();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void InitializeMRecAds();
    void ToggleMRecVisibility();
    // Screen density ÷ 160 × the SDK's adaptive banner height for the full width, in pixels; 0
    // without an SDK.
    [[nodiscard]] float GetBannerHeight() const;

    // For the state dump and tests: the last error code named by a failure line ("" for none),
    // rewards paid and interstitials shown.
    std::string lastErrorCode;
    int rewardsPaid = 0;
    int interstitialsShown = 0;

  private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void OnRewardReceived();
    void Log(const std::string& line);
    void LogFailure(const std::string& line, const char* code);
    // After 2^min(6, attempt) seconds of wall-clock time, unless the adapter is gone by then.
    void RetryLater(int attempt, void (Applovin::*load)());
    [[nodiscard]] const ModelConfigGameServer* Config() const;
    [[nodiscard]] AdSdk* Sdk() const;

    ApplovinContext ctx_;
    // A reward is paid once per show: set by ShowRewardvideo, spent by the first reward event.
    bool rewardOwed_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace velmora
