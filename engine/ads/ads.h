#pragma once
// An ad SDK with the interface of a mediation SDK: initialise with a key, load, ask whether an ad
// unit is ready and show it (interstitials, rewarded videos, rewarded interstitials), create, show
// and hide a banner or a medium rectangle at a screen position, and events for every outcome. All
// events are delivered on the main thread (through the world's main-thread queue), never inside
// the call that caused them.
//
// Behind the SDK sits an AdNetwork that decides whether a load fills. The desktop network fills
// with a configurable rate after a configurable time, from its own seeded random stream, so a run
// with the same seed gets the same ads; nothing loads while the network is unreachable. The desktop
// SDK presents the ads itself: full-screen overlays drawn over the game (house ads of the game's own
// pictures), with a close button named "bt_ad_close", and a banner strip at the bottom. While a
// full-screen ad is shown the game's time stands still; the app-pause listener hears when.
//
// A phone build puts the platform's mediation SDK behind this same class (see docs/architecture.md).
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/network_reachability.h"

namespace velmora {

class World;
struct Screen;

enum class AdErrorCode : std::int32_t {
    Unspecified = -1,
    NoFill = 204,
    NetworkError = -1000,
    SdkNotInitialized = -5205,
    AdNotReady = -5201,
    FullscreenAdAlreadyShowing = -23,
    InvalidAdUnitId = -5603,
};
// "NoFill", "NetworkError", ... as the failure logs print them.
[[nodiscard]] const char* AdErrorCodeName(AdErrorCode code);

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, RewardedInterstitial };
[[nodiscard]] const char* AdFormatName(AdFormat format);

enum class AdViewPosition { TopCenter, Centered, BottomCenter };

struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Banner;
    std::string networkName = "Velmora House";
    std::string placement;
    // US dollars for this impression (revenue events); 0 before it is shown.
    double revenue = 0.0;
};

struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

// A list of handlers run in the order added. A handler may add handlers; they run from the next
// event on.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    AdEvent& operator+=(Handler handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void Invoke(const Args&... args) const {
        auto copy = handlers_;
        for (auto& h : copy)
            if (h) h(args...);
    }
    [[nodiscard]] std::size_t Count() const { return handlers_.size(); }

  private:
    std::vector<Handler> handlers_;
};

// Events of a full-screen format (interstitial, rewarded, rewarded interstitial). An interstitial
// never receives a reward.
struct FullScreenAdEvents {
    AdEvent<std::string, AdInfo> OnAdLoadedEvent;
    AdEvent<std::string, AdError> OnAdLoadFailedEvent;
    AdEvent<std::string, AdError, AdInfo> OnAdDisplayFailedEvent;
    AdEvent<std::string, AdInfo> OnAdDisplayedEvent;
    AdEvent<std::string, AdInfo> OnAdClickedEvent;
    AdEvent<std::string, AdInfo> OnAdHiddenEvent;
    AdEvent<std::string, AdReward, AdInfo> OnAdReceivedRewardEvent;
    AdEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
};

// Events of an ad view (banner, medium rectangle).
struct AdViewEvents {
    AdEvent<std::string, AdInfo> OnAdLoadedEvent;
    AdEvent<std::string, AdError> OnAdLoadFailedEvent;
    AdEvent<std::string, AdInfo> OnAdClickedEvent;
    AdEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
};

// How the desktop network and its presentation behave ("adNetwork" in the settings file).
struct AdNetworkSettings {
    // Seconds from a load request to its outcome (wall clock).
    float loadSeconds = 2.0f;
    // The share of loads that fill, 0..1.
    float fillRate = 0.9f;
    // Seconds an interstitial shows before its close button appears.
    float closeButtonSeconds = 3.0f;
    // Length of a rewarded video; at most 30 s.
    float rewardedSeconds = 15.0f;
    // Seconds between banner refreshes; 0 never refreshes.
    float bannerRefreshSeconds = 30.0f;
    // Seconds the SDK takes to initialise.
    float initSeconds = 0.5f;
    // Revenue of one impression in US dollars, drawn uniformly in [min, max].
    float bannerRevenueMin = 0.0002f, bannerRevenueMax = 0.0012f;
    float interstitialRevenueMin = 0.004f, interstitialRevenueMax = 0.02f;
    float rewardedRevenueMin = 0.01f, rewardedRevenueMax = 0.04f;

    static void Fields(FieldList<AdNetworkSettings>& f);
};

// One load's outcome as the network decides it.
struct AdLoadOutcome {
    bool filled = false;
    AdErrorCode error = AdErrorCode::NoFill;
};

// Decides what a load gives. The SDK asks once per load, when it is requested, and delivers the
// outcome LoadSeconds later; a network unreachable by then turns it into NetworkError.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual AdLoadOutcome Load(AdFormat format, const std::string& adUnitId) = 0;
    // Seconds a load takes.
    [[nodiscard]] virtual double LoadSeconds(AdFormat format) const = 0;
};

// Fills with `fillRate` from its own random stream seeded with `seed`.
class DesktopAdNetwork final : public AdNetwork {
  public:
    DesktopAdNetwork(const AdNetworkSettings& settings, std::uint64_t seed);
    AdLoadOutcome Load(AdFormat format, const std::string& adUnitId) override;
    [[nodiscard]] double LoadSeconds(AdFormat) const override { return settings_.loadSeconds; }

  private:
    AdNetworkSettings settings_;
    std::mt19937_64 random_;
};

// Gives scripted outcomes in order, per format; an empty script fills. For tests.
class ScriptedAdNetwork final : public AdNetwork {
  public:
    explicit ScriptedAdNetwork(double loadSeconds = 1.0) : loadSeconds_(loadSeconds) {}
    void Push(AdFormat format, AdLoadOutcome outcome) {
        script_[static_cast<int>(format)].push_back(outcome);
    }
    void PushFailures(AdFormat format, int count, AdErrorCode code = AdErrorCode::NoFill) {
        for (int i = 0; i < count; ++i) Push(format, {false, code});
    }
    AdLoadOutcome Load(AdFormat format, const std::string& adUnitId) override;
    [[nodiscard]] double LoadSeconds(AdFormat) const override { return loadSeconds_; }
    // Every load asked for so far, in order: format and the wall-clock second it was asked.
    struct Request {
        AdFormat format;
        double at;
    };
    std::vector<Request> requests;
    std::function<double()> clock;

  private:
    double loadSeconds_;
    std::vector<AdLoadOutcome> script_[5];
};

struct AdSdkDef {
    AdNetworkSettings settings;
    std::shared_ptr<AdNetwork> network;  // null: a DesktopAdNetwork of `settings` and `seed`
    std::uint64_t seed = 1;
    // The platform's reachability; null means always reachable.
    std::function<NetworkReachability()> reachability;
    // Draw the ads in the world (false: events only, for tests that need no pictures).
    bool present = true;
    // Sprites of the house ads ("Textures/Icons/Planet_Earth") with their captions.
    struct HouseAd {
        std::string sprite;
        std::string caption;
    };
    std::vector<HouseAd> houseAds;
};

// What one ad unit is doing, for the state dump and tests.
enum class AdUnitState { Idle, Loading, Ready, Showing };
[[nodiscard]] const char* AdUnitStateName(AdUnitState state);

class AdSdk {
  public:
    AdSdk(World& world, AdSdkDef def);
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // Initialisation. The key is kept, never written anywhere.
    AdEvent<> OnSdkInitializedEvent;
    void SetSdkKey(std::string key);
    void InitializeSdk();
    [[nodiscard]] bool IsInitialized() const;

    FullScreenAdEvents Interstitial;
    FullScreenAdEvents Rewarded;
    FullScreenAdEvents RewardedInterstitial;
    AdViewEvents Banner;
    AdViewEvents MRec;

    // Full-screen formats. A load of a unit that is loading or ready does nothing.
    void LoadInterstitial(const std::string& adUnitId);
    [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    void LoadRewardedAd(const std::string& adUnitId);
    [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId);
    void LoadRewardedInterstitialAd(const std::string& adUnitId);
    [[nodiscard]] bool IsRewardedInterstitialAdReady(const std::string& adUnitId) const;
    void ShowRewardedInterstitialAd(const std::string& adUnitId);

    // Ad views: created hidden, loaded at once and refreshed while shown.
    void CreateBanner(const std::string& adUnitId, AdViewPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    void ShowMRec(const std::string& adUnitId);
    void HideMRec(const std::string& adUnitId);
    // Density-independent height of an adaptive banner `width` dp wide; −1 is the screen's width.
    [[nodiscard]] float GetAdaptiveBannerHeight(float width = -1.0f) const;

    // Hears true when a full-screen ad covers the app and false when it is gone.
    void SetAppPauseListener(std::function<void(bool paused)> listener);

    // Inspection.
    [[nodiscard]] AdUnitState StateOf(AdFormat format) const;
    [[nodiscard]] bool IsBannerShowing() const;
    [[nodiscard]] bool IsFullScreenAdShowing() const;
    // Pixel rectangles of what is drawn (empty rectangles when nothing is).
    [[nodiscard]] Rect BannerRect() const;
    [[nodiscard]] Rect CloseButtonRect() const;
    // The close button is shown: pressing it closes the full-screen ad.
    [[nodiscard]] bool CloseButtonShown() const;
    // Presses the close button of the full-screen ad shown, as the pointer would.
    void PressClose();
    // Seconds left of the rewarded video shown; 0 on the end card or for other formats.
    [[nodiscard]] float RewardedSecondsLeft() const;
    [[nodiscard]] const AdNetworkSettings& settings() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
