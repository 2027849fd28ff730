/*
 * Drives the AppLovin MAX SDK for the game. Init subscribes to the SDK's start-up event; when it
 * fires, the handlers for interstitials, rewarded videos and the banner are attached and the first
 * loads begin. From then on each full-screen format keeps itself stocked: a dismissed or
 * undisplayable ad loads the next at once, a failed load is retried after a growing delay. The
 * show calls first consult the server configuration. The life_ token guards handlers and timers
 * that may fire after the adapter is gone.
 */
#include "game/services/Applovin.h"

#include <algorithm>

#include "engine/ads/ads.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "game/services/ModelConfigGameServer.h"

namespace velmora {

Applovin::Applovin(ApplovinContext context) : ctx_(std::move(context)) {}
Applovin::~Applovin() = default;

// Asked anew on every call and null when there is no SDK, so callers test the result before use.
AdSdk* Applovin::Sdk() const {
    return ctx_.sdk ? ctx_.sdk() : nullptr;
}
const ModelConfigGameServer* Applovin::Config() const {
    return ctx_.config ? ctx_.config() : nullptr;
}
void Applovin::Log(const std::string& line) {
    if (ctx_.world) ctx_.world->log().Write(line);
}
// Keeps the code in lastErrorCode besides logging it. The code must not be null, since it is
// appended to a string. Log lines here consist of fixed text and such code names, which keeps the
// ad unit ids out of the log.
void Applovin::LogFailure(const std::string& line, const char* code) {
    lastErrorCode = code;
    Log(line + code);
}

// The five id getters ignore their argument, so every additional type shares one ad unit per
// format. They call ids() without a test, so the context must always supply it.
std::string Applovin::GetIdBanner(AdditionAdsType) const {
    return ctx_.ids().Applovin_Android_BannerAdUnitId;
}
std::string Applovin::GetIdInterstitial(AdditionAdsType) const {
    return ctx_.ids().Applovin_Android_InterstitialAdUnitId;
}
std::string Applovin::GetIdRewardVideo(AdditionAdsType) const {
    return ctx_.ids().Applovin_Android_RewardedAdUnitId;
}
std::string Applovin::GetIdRewardInterstitial(AdditionAdsType) const {
    return ctx_.ids().Applovin_Android_RewardedInterstitialAdUnitId;
}
std::string Applovin::GetIdMREC(AdditionAdsType) const {
    return ctx_.ids().Applovin_Android_MRecAdUnitId;
}

// The order matters: the handler is attached and the key set before the SDK starts, so that the
// start-up event cannot be missed. Call it once, as each call attaches a further handler.
void Applovin::Init() {
    AdSdk* sdk = Sdk();
    if (!sdk) return;
    sdk->OnSdkInitializedEvent += [this, alive = std::weak_ptr<int>(life_)] {
        if (!alive.expired()) OnSdkInitialized();
    };
    sdk->SetSdkKey(ctx_.ids().MaxSdkKey);
    sdk->InitializeSdk();
}

void Applovin::OnSdkInitialized() {
    Log("MAX SDK Initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

// Handlers reach the adapter only while it lives; the SDK may outlive it.
#define VELMORA_GUARDED(body)                              \
    [this, alive = std::weak_ptr<int>(life_)](auto&&...) { \
        if (!alive.expired()) body;                        \
    }

// Uses the SDK pointer untested, so it may run only when there is an SDK, as it does from the
// SDK's own start-up event. Handlers are attached before the first load so that its outcome is
// heard.
void Applovin::InitializeInterstitialAds() {
    AdSdk& sdk = *Sdk();
    sdk.Interstitial.OnAdLoadedEvent += VELMORA_GUARDED({
        Log("Interstitial loaded");
        interstitialRetryAttempt = 0;
    });
    sdk.Interstitial.OnAdLoadFailedEvent +=
        [this, alive = std::weak_ptr<int>(life_)](const std::string&, const AdError& error) {
            if (alive.expired()) return;
            // Counted before the delay is worked out, so the first retry already uses attempt 1. A
            // successful load sets the count back to zero.
            interstitialRetryAttempt += 1;
            LogFailure("Interstitial failed to load with error code: ", AdErrorCodeName(error.code));
            RetryLater(interstitialRetryAttempt, &Applovin::LoadInterstitial);
        };
    sdk.Interstitial.OnAdDisplayFailedEvent +=
        [this, alive = std::weak_ptr<int>(life_)](const std::string&, const AdError& error, const AdInfo&) {
            if (alive.expired()) return;
            LogFailure("Interstitial failed to display with error code: ", AdErrorCodeName(error.code));
            // The load had succeeded and only the display failed, so the next one starts at once,
            // with no delay and no change to the retry count.
            LoadInterstitial();
        };
    sdk.Interstitial.OnAdHiddenEvent += VELMORA_GUARDED({
        Log("Interstitial dismissed");
        LoadInterstitial();
    });
    sdk.Interstitial.OnAdRevenuePaidEvent += VELMORA_GUARDED(Log("Interstitial revenue paid"));
    LoadInterstitial();
}

// Follows the interstitial pattern, with a retry count of its own. The reward hangs on the reward
// event alone: dismissing the video only loads the next one and pays nothing.
void Applovin::InitializeRewardedAds() {
    AdSdk& sdk = *Sdk();
    sdk.Rewarded.OnAdLoadedEvent += VELMORA_GUARDED({
        Log("Rewarded ad loaded");
        rewardedRetryAttempt = 0;
    });
    sdk.Rewarded.OnAdLoadFailedEvent +=
        [this, alive = std::weak_ptr<int>(life_)](const std::string&, const AdError& error) {
            if (alive.expired()) return;
            rewardedRetryAttempt += 1;
            LogFailure("Rewarded ad failed to load with error code: ", AdErrorCodeName(error.code));
            RetryLater(rewardedRetryAttempt, &Applovin::LoadRewardedAd);
        };
    sdk.Rewarded.OnAdDisplayFailedEvent +=
        [this, alive = std::weak_ptr<int>(life_)](const std::string&, const AdError& error, const AdInfo&) {
            if (alive.expired()) return;
            LogFailure("Rewarded ad failed to display with error code: ", AdErrorCodeName(error.code));
            LoadRewardedAd();
        };
    sdk.Rewarded.OnAdDisplayedEvent += VELMORA_GUARDED(Log("Rewarded ad displayed"));
    sdk.Rewarded.OnAdClickedEvent += VELMORA_GUARDED(Log("Rewarded ad clicked"));
    sdk.Rewarded.OnAdHiddenEvent += VELMORA_GUARDED({
        Log("Rewarded ad dismissed");
        LoadRewardedAd();
    });
    sdk.Rewarded.OnAdReceivedRewardEvent += VELMORA_GUARDED({
        Log("Rewarded ad received reward");
        OnRewardReceived();
    });
    sdk.Rewarded.OnAdRevenuePaidEvent += VELMORA_GUARDED(Log("Rewarded ad revenue paid"));
    LoadRewardedAd();
}

void Applovin::InitializeBannerAds() {
    AdSdk& sdk = *Sdk();
    sdk.Banner.OnAdLoadedEvent += VELMORA_GUARDED({
        Log("Banner ad loaded");
        isBannerLoaded = true;
    });
    // A failed banner load is only logged. It schedules no retry and leaves isBannerLoaded as it
    // was.
    sdk.Banner.OnAdLoadFailedEvent +=
        [this, alive = std::weak_ptr<int>(life_)](const std::string&, const AdError& error) {
            if (alive.expired()) return;
            LogFailure("Banner ad failed to load with error code: ", AdErrorCodeName(error.code));
        };
    sdk.Banner.OnAdClickedEvent += VELMORA_GUARDED(Log("Banner ad clicked"));
    sdk.Banner.OnAdRevenuePaidEvent += VELMORA_GUARDED(Log("Banner ad revenue paid"));
    const std::string id = GetIdBanner(AdditionAdsType::General);
    sdk.CreateBanner(id, AdViewPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(id, Color{0, 0, 0, 1});
    // The banner counts as loaded from its creation; the SDK's own answer comes later.
    isBannerLoaded = true;
}

// Same cycle as the other full-screen formats, but it tests for the SDK itself and returns quietly
// without one.
void Applovin::InitializeRewardedInterstitialAds() {
    AdSdk* sdk = Sdk();
    if (!sdk) return;
    FullScreenAdEvents& e = sdk->RewardedInterstitial;
    e.OnAdLoadedEvent += VELMORA_GUARDED({
        Log("Rewarded interstitial ad loaded");
        rewardedInterstitialRetryAttempt = 0;
    });
    e.OnAdLoadFailedEvent += [this, alive = std::weak_ptr<int>(life_)](const std::string&,
                                                                       const AdError& error) {
        if (alive.expired()) return;
        rewardedInterstitialRetryAttempt += 1;
        LogFailure("Rewarded interstitial ad failed to load with error code: ", AdErrorCodeName(error.code));
        RetryLater(rewardedInterstitialRetryAttempt, &Applovin::LoadRewardedInterstitialAd);
    };
    e.OnAdDisplayFailedEvent +=
        [this, alive = std::weak_ptr<int>(life_)](const std::string&, const AdError& error, const AdInfo&) {
            if (alive.expired()) return;
            LogFailure("Rewarded interstitial ad failed to display with error code: ",
                       AdErrorCodeName(error.code));
            LoadRewardedInterstitialAd();
        };
    e.OnAdDisplayedEvent += VELMORA_GUARDED(Log("Rewarded interstitial ad displayed"));
    e.OnAdClickedEvent += VELMORA_GUARDED(Log("Rewarded interstitial ad clicked"));
    e.OnAdHiddenEvent += VELMORA_GUARDED({
        Log("Rewarded interstitial ad dismissed");
        LoadRewardedInterstitialAd();
    });
    // Nothing is rewarded for this format.
    e.OnAdReceivedRewardEvent += VELMORA_GUARDED(Log("Rewarded interstitial ad received reward"));
    e.OnAdRevenuePaidEvent += VELMORA_GUARDED(Log("Rewarded interstitial ad revenue paid"));
    LoadRewardedInterstitialAd();
}

// The failure handler only logs, with no retry. The ad is created with the same id that
// ToggleMRecVisibility uses to show and hide it.
void Applovin::InitializeMRecAds() {
    AdSdk* sdk = Sdk();
    if (!sdk) return;
    sdk->MRec.OnAdLoadedEvent += VELMORA_GUARDED(Log("MRec ad loaded"));
    sdk->MRec.OnAdLoadFailedEvent +=
        [this, alive = std::weak_ptr<int>(life_)](const std::string&, const AdError& error) {
            if (alive.expired()) return;
            LogFailure("MRec ad failed to load with error code: ", AdErrorCodeName(error.code));
        };
    sdk->MRec.OnAdClickedEvent += VELMORA_GUARDED(Log("MRec ad clicked"));
    sdk->MRec.OnAdRevenuePaidEvent += VELMORA_GUARDED(Log("MRec ad revenue paid"));
    sdk->CreateMRec(GetIdMREC(AdditionAdsType::General), AdViewPosition::BottomCenter);
}

#undef VELMORA_GUARDED

// The flag is this adapter's own record of visibility, not an answer from the SDK. It flips only
// after a show or hide call, so a missing SDK leaves it unchanged.
void Applovin::ToggleMRecVisibility() {
    AdSdk* sdk = Sdk();
    if (!sdk) return;
    if (isMRecShowing)
        sdk->HideMRec(GetIdMREC(AdditionAdsType::General));
    else
        sdk->ShowMRec(GetIdMREC(AdditionAdsType::General));
    isMRecShowing = !isMRecShowing;
}

void Applovin::RetryLater(int attempt, void (Applovin::*load)()) {
    // The delay doubles with each failure and stops growing at the sixth: attempt 1 waits 2,
    // attempt 2 waits 4, attempt 3 waits 8, and attempts 6, 7 and later wait 64. The cap also
    // keeps the shift within the range of an int.
    const double delay = static_cast<double>(1 << std::min(6, attempt));
    if (!ctx_.world) return;
    // The timer belongs to the world and can outlast the adapter, hence the same life_ test as in
    // the SDK handlers.
    ctx_.world->timers().After(delay, [this, load, alive = std::weak_ptr<int>(life_)] {
        if (!alive.expired()) (this->*load)();
    });
}

void Applovin::LoadInterstitial() {
    if (AdSdk* sdk = Sdk()) sdk->LoadInterstitial(GetIdInterstitial(AdditionAdsType::General));
}
void Applovin::LoadRewardedAd() {
    if (AdSdk* sdk = Sdk()) sdk->LoadRewardedAd(GetIdRewardVideo(AdditionAdsType::General));
}
void Applovin::LoadRewardedInterstitialAd() {
    if (AdSdk* sdk = Sdk())
        sdk->LoadRewardedInterstitialAd(GetIdRewardInterstitial(AdditionAdsType::General));
}
void Applovin::ShowRewardedInterstitialAd() {
    AdSdk* sdk = Sdk();
    const std::string id = GetIdRewardInterstitial(AdditionAdsType::General);
    if (sdk && sdk->IsRewardedInterstitialAdReady(id)) sdk->ShowRewardedInterstitialAd(id);
}

// Nothing to request: InitializeBannerAds creates the banner when the SDK has started.
void Applovin::RequestBanner(AdditionAdsType) {}

// Only a flag of exactly 1 permits the load; a missing configuration counts as a refusal. The flag
// governs requests made here, not the loads that follow start-up, a dismissal or a failure.
void Applovin::RequestInterstitial(AdditionAdsType) {
    const ModelConfigGameServer* config = Config();
    if (config && config->admob_show_inter == 1) LoadInterstitial();
}

void Applovin::RequestRewardvideo(AdditionAdsType) {
    const ModelConfigGameServer* config = Config();
    if (config && config->admob_show_reward == 1) LoadRewardedAd();
}

void Applovin::ShowBanner(AdditionAdsType additionType) {
    const ModelConfigGameServer* config = Config();
    AdSdk* sdk = Sdk();
    if (sdk && config && config->admob_show_banner == 1) sdk->ShowBanner(GetIdBanner(additionType));
}

// Unlike ShowBanner it does not ask the configuration, so a banner already on screen can be hidden
// even after the flag is turned off.
void Applovin::HideBanner(AdditionAdsType additionType) {
    if (AdSdk* sdk = Sdk()) sdk->HideBanner(GetIdBanner(additionType));
}

void Applovin::ShowInterstitial(AdditionAdsType additionType, AdsCallback callbackInterClose) {
    const ModelConfigGameServer* config = Config();
    float* mark = ctx_.markTimeLastShowInter ? ctx_.markTimeLastShowInter() : nullptr;
    if (!config || !mark || !ctx_.world) return;
    if (config->admob_show_inter != 1) return;
    const float now = static_cast<float>(ctx_.world->time().time);
    // Keeps at least inter_delay between two interstitials. With a mark of 100 and a delay of 30,
    // a call at 129 is turned away and one at 130 goes on.
    if (now - *mark < static_cast<float>(config->inter_delay)) return;
    callbackInterstitialClose = std::move(callbackInterClose);
    AdSdk* sdk = Sdk();
    const std::string id = GetIdInterstitial(additionType);
    if (sdk && sdk->IsInterstitialReady(id)) {
        // The mark moves only when an ad is really shown, so a call that finds none ready does not
        // start a new waiting period.
        sdk->ShowInterstitial(id);
        *mark = now;
        interstitialsShown += 1;
    }
}

// The callback and the owed flag are set before the show because OnRewardReceived needs both. A
// later call replaces the callback and makes one reward due again.
void Applovin::ShowRewardvideo(AdditionAdsType, AdsCallback callbackrewardDone) {
    const ModelConfigGameServer* config = Config();
    if (!config || config->admob_show_reward != 1) return;
    callbackRewardvideoDone = std::move(callbackrewardDone);
    rewardOwed_ = true;
    ShowRewardedAd();
}

void Applovin::ShowRewardedAd() {
    AdSdk* sdk = Sdk();
    const std::string id = GetIdRewardVideo(AdditionAdsType::General);
    if (sdk && sdk->IsRewardedAdReady(id)) sdk->ShowRewardedAd(id);
}

void Applovin::OnRewardReceived() {
    // One reward per show: a repeated reward event grants nothing more.
    if (!rewardOwed_ || !callbackRewardvideoDone) return;
    // Cleared before the callback runs, so a reward event raised from inside it pays nothing.
    rewardOwed_ = false;
    rewardsPaid += 1;
    // Called through a copy, because the callback may ask for another video, and that would
    // replace the member while it is still running.
    AdsCallback callback = callbackRewardvideoDone;
    callback();
}

// Answers from the adapter's own flag, where the two queries below ask the SDK.
bool Applovin::IsBannerLoaded(AdditionAdsType) {
    return isBannerLoaded;
}

// Tells only whether the SDK has an ad ready. ShowInterstitial may still decline because of the
// configuration or the delay since the last one.
bool Applovin::IsInterstitialLoaded(AdditionAdsType additionType) {
    AdSdk* sdk = Sdk();
    return sdk && sdk->IsInterstitialReady(GetIdInterstitial(additionType));
}

bool Applovin::IsRewardVideoLoaded(AdditionAdsType additionType) {
    // A video the configuration forbids cannot be shown: offering it would take the player's press
    // and give nothing, so it does not count as loaded.
    const ModelConfigGameServer* config = Config();
    if (!config || config->admob_show_reward != 1) return false;
    AdSdk* sdk = Sdk();
    return sdk && sdk->IsRewardedAdReady(GetIdRewardVideo(additionType));
}

float Applovin::GetBannerHeight() const {
    AdSdk* sdk = Sdk();
    const Screen* screen = ctx_.world ? ctx_.world->Service<Screen>() : nullptr;
    if (!sdk || !screen) return 0.0f;
    // Turns a height given in units of 1/160 inch into pixels: 50 units on a 320 dpi screen make
    // 320 / 160 * 50 = 100 pixels.
    return screen->dpi / 160.0f * sdk->GetAdaptiveBannerHeight(-1.0f);
}

}  // namespace velmora
