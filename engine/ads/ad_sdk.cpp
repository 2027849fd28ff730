/*
 * Runs the life of the ads behind AdSdk, whose public methods mostly pass straight on to Impl. A
 * full-screen unit moves from Idle to Loading, Ready, Showing and back to Idle through Load,
 * FinishLoad, Show and Close, each of which turns away a call in the wrong state. Banner and MRec
 * views load when created and reload on a timer while shown. Tick runs from the world's systems,
 * advances the ad on screen and reads the pointer. Initialisation has to finish before a load can
 * succeed, and one full-screen ad at most is up at a time, with the game's time scale held at 0.
 */
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/ads/ad_overlay.h"
#include "engine/ads/ads.h"
#include "engine/core/analytics.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace velmora {

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::SdkNotInitialized:
            return "SdkNotInitialized";
        case AdErrorCode::AdNotReady:
            return "AdNotReady";
        case AdErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case AdErrorCode::InvalidAdUnitId:
            return "InvalidAdUnitId";
        case AdErrorCode::Unspecified:
            break;
    }
    return "Unspecified";
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "mrec";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewardedInterstitial";
    }
    return "?";
}

const char* AdUnitStateName(AdUnitState state) {
    switch (state) {
        case AdUnitState::Idle:
            return "idle";
        case AdUnitState::Loading:
            return "loading";
        case AdUnitState::Ready:
            return "ready";
        case AdUnitState::Showing:
            return "showing";
    }
    return "?";
}

namespace {

// A placeholder text or nothing is not an ad unit any network knows.
bool ValidAdUnit(const std::string& id) {
    // The search may match only at position 0, so "ENTER_ID" is refused but "MY_ENTER_ID" is
    // accepted.
    return !id.empty() && id.rfind("ENTER_", 0) != 0;
}

AdInfo InfoOf(const std::string& id, AdFormat format) {
    AdInfo info;
    info.adUnitIdentifier = id;
    info.format = format;
    return info;
}

bool IsFullScreen(AdFormat f) {
    return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

}  // namespace

struct AdSdk::Impl {
    // The info is filled in when a load succeeds and copied into Showing when the ad goes up.
    struct Unit {
        AdUnitState state = AdUnitState::Idle;
        AdInfo info;
    };
    // shown and loaded are independent: a view can be shown before its first fill, as a bare
    // strip, or hold an ad while hidden.
    struct View {
        AdFormat format = AdFormat::Banner;
        AdViewPosition position = AdViewPosition::BottomCenter;
        Color background{0, 0, 0, 0};
        bool shown = false;
        bool loaded = false;
        bool loading = false;
        double sinceRefresh = 0.0;
        int creative = 0;
        AdInfo info;
    };
    // The ad on screen now. It keeps its own copy of the id and info, with the revenue drawn for
    // this one display.
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string id;
        double elapsed = 0.0;
        bool rewardPaid = false;
        bool closeShown = false;
        int creative = 0;
        AdInfo info;
    };

    Impl(AdSdk& owner, World& w, AdSdkDef d) : sdk(owner), world(w), def(std::move(d)) {
        // The progress is divided by this length, so it must not be zero. The clamp comes before
        // the network is made, which is given the same settings.
        def.settings.rewardedSeconds = std::clamp(def.settings.rewardedSeconds, 0.5f, 30.0f);
        network = def.network ? def.network : std::make_shared<DesktopAdNetwork>(def.settings, def.seed);
        random.seed(def.seed ^ 0x5eedad5ull);
        // Ads are picked with a remainder by the list's size, so the list needs at least one
        // entry.
        if (def.houseAds.empty()) def.houseAds.push_back({"", "Velmora"});
    }

    AdSdk& sdk;
    World& world;
    AdSdkDef def;
    std::shared_ptr<AdNetwork> network;
    // Its only use is to expire with the SDK: delayed callbacks hold a weak pointer to it and do
    // nothing once it is gone.
    std::shared_ptr<int> life = std::make_shared<int>(0);
    std::mt19937_64 random;
    std::string sdkKey;
    bool initialising = false;
    bool initialised = false;
    // The format is part of the key, so one id used for two formats has two separate states.
    std::map<std::pair<AdFormat, std::string>, Unit> units;
    std::map<std::pair<AdFormat, std::string>, View> views;
    std::optional<Showing> showing;
    std::function<void(bool)> pauseListener;
    float savedTimeScale = 1.0f;
    // Set when a press began on the visible close button, so that only a full press and release
    // there closes the ad.
    bool pressArmed = false;
    std::unique_ptr<AdOverlay> overlay;

    // Runs fn on the main thread after this call returns, unless the SDK is gone by then.
    void Post(std::function<void()> fn) {
        // The callbacks capture plain pointers and references into the SDK, which is sound only
        // because the token is tested before fn runs.
        world.mainThread().Post([alive = std::weak_ptr<int>(life), fn = std::move(fn)] {
            if (!alive.expired()) fn();
        });
    }
    void After(double seconds, std::function<void()> fn) {
        world.timers().After(seconds, [alive = std::weak_ptr<int>(life), fn = std::move(fn)] {
            if (!alive.expired()) fn();
        });
    }
    // With no reachability function set, the network counts as reachable.
    [[nodiscard]] bool Reachable() const {
        return !def.reachability || def.reachability() != NetworkReachability::NotReachable;
    }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    double RevenueOf(AdFormat f) {
        const AdNetworkSettings& s = def.settings;
        switch (f) {
            case AdFormat::Banner:
            case AdFormat::MRec:
                // The distribution needs its lower bound not to exceed the upper. If the settings
                // have them swapped, the minimum is used for both.
                return Uniform(s.bannerRevenueMin, std::max(s.bannerRevenueMin, s.bannerRevenueMax));
            case AdFormat::Interstitial:
                return Uniform(s.interstitialRevenueMin,
                               std::max(s.interstitialRevenueMin, s.interstitialRevenueMax));
            default:
                return Uniform(s.rewardedRevenueMin, std::max(s.rewardedRevenueMin, s.rewardedRevenueMax));
        }
    }
    // Impression-level revenue goes to the analytics service, as mediation SDKs report it; the ad
    // unit is an identifier of the build and stays out of it.
    void ReportRevenue(const AdInfo& info) {
        if (Analytics* analytics = world.Service<Analytics>())
            analytics->CustomEvent("ad_revenue", Json{{"format", AdFormatName(info.format)},
                                                      {"network", info.networkName},
                                                      {"currency", "USD"},
                                                      {"value", info.revenue}});
    }
    // Returns a reference to a member of the SDK, so posted callbacks can keep it for as long as
    // the token lives.
    FullScreenAdEvents& EventsOf(AdFormat f) {
        if (f == AdFormat::Interstitial) return sdk.Interstitial;
        if (f == AdFormat::Rewarded) return sdk.Rewarded;
        return sdk.RewardedInterstitial;
    }
    AdViewEvents& ViewEventsOf(AdFormat f) { return f == AdFormat::Banner ? sdk.Banner : sdk.MRec; }
    // Built at first use. When the SDK is set up not to present, this is null and ads run with the
    // same states and events but no picture.
    AdOverlay* Overlay() {
        if (!def.present) return nullptr;
        if (!overlay) overlay = std::make_unique<AdOverlay>(world, def.houseAds);
        return overlay.get();
    }

    void Initialize() {
        // Also true while FinishInit is waiting for a network, so repeated calls do not start a
        // second chain of retries.
        if (initialising || initialised) return;
        // No flag is set on this path, so Initialize can be called again after a key is given.
        if (sdkKey.empty()) {
            world.log().Write("Ads: no SDK key is set; the ad SDK does not initialise");
            return;
        }
        initialising = true;
        After(def.settings.initSeconds, [this] { FinishInit(); });
    }
    void FinishInit() {
        // The SDK reaches its servers to start; without a network it tries again later.
        if (!Reachable()) {
            // Retries every 5 seconds for as long as there is no network; initialising stays set
            // meanwhile.
            After(5.0, [this] { FinishInit(); });
            return;
        }
        initialising = false;
        // Set before the event, so a listener can start loading ads straight away.
        initialised = true;
        sdk.OnSdkInitializedEvent.Invoke();
    }

    void Load(AdFormat format, const std::string& id) {
        Unit& unit = units[{format, id}];
        // A request for a unit that is loading, ready or showing is dropped without any event.
        if (unit.state != AdUnitState::Idle) return;
        FullScreenAdEvents& events = EventsOf(format);
        if (!initialised) {
            // Posted, so the listener does not run inside the caller's own Load. The unit stays
            // Idle and can be tried again.
            Post([&events, id] {
                events.OnAdLoadFailedEvent.Invoke(
                    id, AdError{AdErrorCode::SdkNotInitialized, "the SDK has not initialised"});
            });
            return;
        }
        unit.state = AdUnitState::Loading;
        // The outcome is decided now but delivered after the load time. An invalid id fails after
        // the same delay, without the network being asked for a fill.
        AdLoadOutcome outcome =
            ValidAdUnit(id) ? network->Load(format, id) : AdLoadOutcome{false, AdErrorCode::InvalidAdUnitId};
        After(network->LoadSeconds(format), [this, format, id, outcome] { FinishLoad(format, id, outcome); });
    }
    void FinishLoad(AdFormat format, const std::string& id, AdLoadOutcome outcome) {
        Unit& unit = units[{format, id}];
        if (unit.state != AdUnitState::Loading) return;
        // Losing the connection during the wait turns a fill into a network error; an outcome that
        // had already failed keeps its own error.
        if (outcome.filled && !Reachable()) outcome = {false, AdErrorCode::NetworkError};
        FullScreenAdEvents& events = EventsOf(format);
        if (!outcome.filled) {
            // Back to Idle before the event, so a listener that retries at once is not turned away
            // by the state check in Load.
            unit.state = AdUnitState::Idle;
            events.OnAdLoadFailedEvent.Invoke(id, AdError{outcome.error, AdErrorCodeName(outcome.error)});
            return;
        }
        // Ready before the event, so a listener may show the ad from inside it.
        unit.state = AdUnitState::Ready;
        unit.info = InfoOf(id, format);
        events.OnAdLoadedEvent.Invoke(id, unit.info);
    }
    [[nodiscard]] bool IsReady(AdFormat format, const std::string& id) const {
        // Uses find, since the [] operator would add an entry for each id asked about.
        auto it = units.find({format, id});
        return it != units.end() && it->second.state == AdUnitState::Ready;
    }

    void Show(AdFormat format, const std::string& id) {
        FullScreenAdEvents& events = EventsOf(format);
        // Reports a refused show without touching any unit, so a ready ad stays ready when another
        // one is on screen.
        auto fail = [&](AdErrorCode code) {
            AdInfo info = InfoOf(id, format);
            Post([&events, id, code, info] {
                events.OnAdDisplayFailedEvent.Invoke(id, AdError{code, AdErrorCodeName(code)}, info);
            });
        };
        if (showing) return fail(AdErrorCode::FullscreenAdAlreadyShowing);
        if (!IsReady(format, id)) return fail(AdErrorCode::AdNotReady);
        Unit& unit = units[{format, id}];
        unit.state = AdUnitState::Showing;
        Showing s;
        s.format = format;
        s.id = id;
        s.creative = static_cast<int>(random() % def.houseAds.size());
        s.info = unit.info;
        // Drawn once per display; the events of this display all carry the same amount.
        s.info.revenue = RevenueOf(format);
        showing = s;
        // Must be saved before it is set to 0, or Close would hand back 0 and leave the game
        // stopped.
        savedTimeScale = world.time().timeScale;
        world.time().timeScale = 0.0f;
        if (pauseListener) pauseListener(true);
        if (AdOverlay* o = Overlay()) o->ShowFullScreen(format, s.creative);
        AdInfo info = s.info;
        ReportRevenue(info);
        // One posted call raises both events, so a listener gets the display before its revenue.
        Post([&events, id, info] {
            events.OnAdDisplayedEvent.Invoke(id, info);
            events.OnAdRevenuePaidEvent.Invoke(id, info);
        });
    }
    void Close() {
        // Closing is refused until the close button is up, for PressClose as well as for the
        // pointer.
        if (!showing || !showing->closeShown) return;
        // Copied because the reset on the next line destroys the original, and the id and info are
        // still needed.
        Showing s = *showing;
        showing.reset();
        // Idle before the hidden event goes out, so a listener can load the next ad from it.
        units[{s.format, s.id}].state = AdUnitState::Idle;
        if (overlay) overlay->HideFullScreen();
        world.time().timeScale = savedTimeScale;
        if (pauseListener) pauseListener(false);
        FullScreenAdEvents& events = EventsOf(s.format);
        Post([&events, s] { events.OnAdHiddenEvent.Invoke(s.id, s.info); });
    }

    void CreateView(AdFormat format, const std::string& id, AdViewPosition position) {
        auto [it, added] = views.try_emplace({format, id});
        // Creating a view a second time changes nothing: the first position stays and no new load
        // starts.
        if (!added) return;
        it->second.format = format;
        it->second.position = position;
        LoadView(format, id);
    }
    void LoadView(AdFormat format, const std::string& id) {
        View& view = views[{format, id}];
        if (view.loading) return;
        view.loading = true;
        // Restarted when the load begins, so the refresh interval includes the load time.
        view.sinceRefresh = 0.0;
        if (!initialised) {
            // Released again so a later attempt can pass the check above. If the view is shown and
            // refreshing is on, Tick makes that attempt after the refresh interval.
            view.loading = false;
            AdViewEvents& events = ViewEventsOf(format);
            Post([&events, id] {
                events.OnAdLoadFailedEvent.Invoke(
                    id, AdError{AdErrorCode::SdkNotInitialized, "the SDK has not initialised"});
            });
            return;
        }
        AdLoadOutcome outcome =
            ValidAdUnit(id) ? network->Load(format, id) : AdLoadOutcome{false, AdErrorCode::InvalidAdUnitId};
        After(network->LoadSeconds(format), [this, format, id, outcome]() mutable {
            // Looked up by key when the timer fires, instead of holding a reference for the whole
            // wait.
            View& v = views[{format, id}];
            v.loading = false;
            if (outcome.filled && !Reachable()) outcome = {false, AdErrorCode::NetworkError};
            AdViewEvents& events = ViewEventsOf(format);
            // A failed refresh leaves loaded and creative alone, so the earlier ad stays in the
            // strip until a later load fills.
            if (!outcome.filled) {
                events.OnAdLoadFailedEvent.Invoke(id, AdError{outcome.error, AdErrorCodeName(outcome.error)});
                return;
            }
            v.loaded = true;
            v.creative = static_cast<int>(random() % def.houseAds.size());
            v.info = InfoOf(id, format);
            events.OnAdLoadedEvent.Invoke(id, v.info);
            RefreshViewPicture(v);
            if (v.shown) PayView(v, id);
        });
    }
    void PayView(View& v, const std::string& id) {
        v.info.revenue = RevenueOf(v.format);
        AdViewEvents& events = ViewEventsOf(v.format);
        AdInfo info = v.info;
        ReportRevenue(info);
        Post([&events, id, info] { events.OnAdRevenuePaidEvent.Invoke(id, info); });
    }
    void SetViewShown(AdFormat format, const std::string& id, bool shown) {
        auto it = views.find({format, id});
        if (it == views.end()) return;
        View& v = it->second;
        // Showing a view that is already up is ignored, so it earns nothing extra and does not
        // restart the refresh timer.
        if (v.shown == shown) return;
        v.shown = shown;
        v.sinceRefresh = 0.0;
        RefreshViewPicture(v);
        // Showing a view again after hiding it counts as a new impression, even with the same ad.
        // A view with no ad yet is paid when its load fills.
        if (shown && v.loaded) PayView(v, id);
    }
    void RefreshViewPicture(const View& v) {
        // Only banners are drawn. An MRec has the same loading, events and revenue, but no
        // picture.
        if (v.format != AdFormat::Banner) return;
        if (AdOverlay* o = Overlay()) {
            if (v.shown)
                o->ShowBanner(BannerPixelHeight(), v.background, v.loaded ? v.creative : -1);
            else
                o->HideBanner();
        }
    }
    // With several banners shown, the first in the map's order, which is by id, is the one used
    // for clicks and for the strip's rectangle.
    [[nodiscard]] const View* ShownBanner() const {
        for (auto& [key, v] : views)
            if (v.format == AdFormat::Banner && v.shown) return &v;
        return nullptr;
    }
    [[nodiscard]] float AdaptiveHeight(float widthDp) const {
        const Screen* screen = world.Service<Screen>();
        float dpi = screen ? screen->dpi : 160.0f;
        // A negative width stands for the whole screen, converted from pixels at 160 per inch to
        // one dp. For example, 1080 pixels at 420 dpi is about 411 dp and gets the 50 dp strip.
        // Without a Screen service the width is 320 dp.
        if (widthDp < 0.0f)
            widthDp = (screen ? static_cast<float>(screen->width) : 320.0f) * 160.0f / std::max(1.0f, dpi);
        // Phones get the 50 dp strip, screens of leaderboard width the 90 dp one.
        return widthDp >= 728.0f ? 90.0f : 50.0f;
    }
    [[nodiscard]] float BannerPixelHeight() const {
        const Screen* screen = world.Service<Screen>();
        float dpi = screen ? screen->dpi : 160.0f;
        // At 320 dpi a 50 dp strip is 100 pixels high.
        return dpi / 160.0f * AdaptiveHeight(-1.0f);
    }

    void Tick() {
        // Unscaled time, because the time scale is 0 while an ad is up and scaled time would never
        // reach the reward or the close button.
        const float dt = world.time().unscaledDeltaTime;
        const Input* input = world.Service<Input>();
        for (auto& [key, v] : views) {
            // Hidden views and views being loaded do not gather time, and a refresh interval of 0
            // or less turns refreshing off. Views keep refreshing behind a full-screen ad.
            if (!v.shown || def.settings.bannerRefreshSeconds <= 0.0f || v.loading) continue;
            v.sinceRefresh += dt;
            // LoadView uses a key that already exists, so the map does not change while it is
            // being walked.
            if (v.sinceRefresh >= def.settings.bannerRefreshSeconds) LoadView(key.first, key.second);
        }
        if (showing) {
            // The game may set its time scale while the ad is up (going home sets 1): that becomes
            // the scale handed back on close, and the game stays stopped until then.
            if (world.time().timeScale != 0.0f) {
                savedTimeScale = world.time().timeScale;
                world.time().timeScale = 0.0f;
            }
            Showing& s = *showing;
            s.elapsed += dt;
            // True for both rewarded formats, which run for a set length and pay out at its end.
            const bool rewarded = s.format != AdFormat::Interstitial;
            const float length = def.settings.rewardedSeconds;
            // This may come before the reward is due, and an ad closed then posts no reward event.
            if (s.elapsed >= def.settings.closeButtonSeconds) s.closeShown = true;
            if (rewarded && !s.rewardPaid && s.elapsed >= length) {
                s.rewardPaid = true;
                // A finished video can be closed even when the close delay is longer than the
                // video.
                s.closeShown = true;
                FullScreenAdEvents& events = EventsOf(s.format);
                // Copied, since the ad may be closed and the showing data gone before the posted
                // event runs.
                std::string id = s.id;
                AdInfo info = s.info;
                Post([&events, id, info] { events.OnAdReceivedRewardEvent.Invoke(id, AdReward{}, info); });
            }
            if (overlay) {
                float left = rewarded && !s.rewardPaid ? static_cast<float>(length - s.elapsed) : 0.0f;
                overlay->UpdateFullScreen(
                    rewarded, rewarded ? static_cast<float>(std::min<double>(1.0, s.elapsed / length)) : 0.0f,
                    left, s.rewardPaid, s.closeShown);
            }
            if (input) {
                const Vector2 p = input->PointerPosition();
                const bool overClose = s.closeShown && CloseRect().Contains(p);
                if (input->PointerDownThisFrame()) {
                    // A press that starts elsewhere, or before the button is up, does not arm it,
                    // so sliding onto the button and letting go closes nothing. A press outside
                    // the button counts as a click on the ad.
                    pressArmed = overClose;
                    if (!overClose) {
                        FullScreenAdEvents& events = EventsOf(s.format);
                        std::string id = s.id;
                        AdInfo info = s.info;
                        Post([&events, id, info] { events.OnAdClickedEvent.Invoke(id, info); });
                    }
                }
                if (input->PointerUpThisFrame()) {
                    const bool close = pressArmed && overClose;
                    pressArmed = false;
                    // Has to stay the last use of the ad in this branch: Close resets showing, and
                    // s refers into it.
                    if (close) Close();
                }
            }
        } else if (input && input->PointerDownThisFrame()) {
            // Banner clicks are read only when no full-screen ad is up, and a strip without an ad
            // cannot be clicked.
            if (const View* v = ShownBanner();
                v && v->loaded && BannerRectOf().Contains(input->PointerPosition())) {
                std::string id = v->info.adUnitIdentifier;
                AdInfo info = v->info;
                Post([this, id, info] { sdk.Banner.OnAdClickedEvent.Invoke(id, info); });
            }
        }
    }
    [[nodiscard]] Rect CloseRect() const {
        // Falls back to the static calculation, so the button can be pressed at the same place
        // even when nothing is drawn.
        return overlay ? overlay->CloseRect() : AdOverlay::CloseRectFor(world);
    }
    [[nodiscard]] Rect BannerRectOf() const {
        const Screen* screen = world.Service<Screen>();
        // Empty when no banner is shown or there is no Screen service; otherwise the strip spans
        // the full width from the bottom edge.
        if (!ShownBanner() || !screen) return {};
        return Rect{0, 0, static_cast<float>(screen->width), BannerPixelHeight()};
    }
};

AdSdk::AdSdk(World& world, AdSdkDef def) : impl_(std::make_unique<Impl>(*this, world, std::move(def))) {
    // The world keeps this function and may outlive the SDK, so the token is tested before the
    // plain pointer is used.
    world.AddSystem(FramePhase::Tweens, [impl = impl_.get(), alive = std::weak_ptr<int>(impl_->life)] {
        if (!alive.expired()) impl->Tick();
    });
}
// Defined here because destroying the unique_ptr needs the full definition of Impl.
AdSdk::~AdSdk() = default;

void AdSdk::SetSdkKey(std::string key) {
    impl_->sdkKey = std::move(key);
}
void AdSdk::InitializeSdk() {
    impl_->Initialize();
}
bool AdSdk::IsInitialized() const {
    return impl_->initialised;
}

void AdSdk::LoadInterstitial(const std::string& id) {
    impl_->Load(AdFormat::Interstitial, id);
}
bool AdSdk::IsInterstitialReady(const std::string& id) const {
    return impl_->IsReady(AdFormat::Interstitial, id);
}
void AdSdk::ShowInterstitial(const std::string& id) {
    impl_->Show(AdFormat::Interstitial, id);
}
void AdSdk::LoadRewardedAd(const std::string& id) {
    impl_->Load(AdFormat::Rewarded, id);
}
bool AdSdk::IsRewardedAdReady(const std::string& id) const {
    return impl_->IsReady(AdFormat::Rewarded, id);
}
void AdSdk::ShowRewardedAd(const std::string& id) {
    impl_->Show(AdFormat::Rewarded, id);
}
void AdSdk::LoadRewardedInterstitialAd(const std::string& id) {
    impl_->Load(AdFormat::RewardedInterstitial, id);
}
bool AdSdk::IsRewardedInterstitialAdReady(const std::string& id) const {
    return impl_->IsReady(AdFormat::RewardedInterstitial, id);
}
void AdSdk::ShowRewardedInterstitialAd(const std::string& id) {
    impl_->Show(AdFormat::RewardedInterstitial, id);
}

void AdSdk::CreateBanner(const std::string& id, AdViewPosition position) {
    impl_->CreateView(AdFormat::Banner, id, position);
}
void AdSdk::SetBannerBackgroundColor(const std::string& id, Color color) {
    auto it = impl_->views.find({AdFormat::Banner, id});
    // An id with no banner is ignored, so the banner has to be created before its colour is set.
    if (it == impl_->views.end()) return;
    it->second.background = color;
    impl_->RefreshViewPicture(it->second);
}
void AdSdk::ShowBanner(const std::string& id) {
    impl_->SetViewShown(AdFormat::Banner, id, true);
}
void AdSdk::HideBanner(const std::string& id) {
    impl_->SetViewShown(AdFormat::Banner, id, false);
}
void AdSdk::CreateMRec(const std::string& id, AdViewPosition position) {
    impl_->CreateView(AdFormat::MRec, id, position);
}
void AdSdk::ShowMRec(const std::string& id) {
    impl_->SetViewShown(AdFormat::MRec, id, true);
}
void AdSdk::HideMRec(const std::string& id) {
    impl_->SetViewShown(AdFormat::MRec, id, false);
}
float AdSdk::GetAdaptiveBannerHeight(float width) const {
    return impl_->AdaptiveHeight(width);
}

void AdSdk::SetAppPauseListener(std::function<void(bool)> listener) {
    // Replaces the earlier listener; an empty function turns the calls off.
    impl_->pauseListener = std::move(listener);
}

AdUnitState AdSdk::StateOf(AdFormat format) const {
    if (!IsFullScreen(format)) return AdUnitState::Idle;
    // Gives the furthest state among the units of this format. The comparison relies on the enum's
    // values rising from Idle to Showing.
    AdUnitState best = AdUnitState::Idle;
    for (auto& [key, unit] : impl_->units)
        if (key.first == format && unit.state > best) best = unit.state;
    return best;
}
bool AdSdk::IsBannerShowing() const {
    return impl_->ShownBanner() != nullptr;
}
bool AdSdk::IsFullScreenAdShowing() const {
    return impl_->showing.has_value();
}
Rect AdSdk::BannerRect() const {
    return impl_->BannerRectOf();
}
Rect AdSdk::CloseButtonRect() const {
    // Empty until the button can be pressed, so a caller cannot aim at a button that is not up
    // yet.
    return CloseButtonShown() ? impl_->CloseRect() : Rect{};
}
bool AdSdk::CloseButtonShown() const {
    return impl_->showing && impl_->showing->closeShown;
}
void AdSdk::PressClose() {
    impl_->Close();
}
float AdSdk::RewardedSecondsLeft() const {
    const auto& s = impl_->showing;
    // 0 covers three cases: no ad, an interstitial, and a reward already earned.
    if (!s || s->format == AdFormat::Interstitial || s->rewardPaid) return 0.0f;
    return std::max(0.0f, static_cast<float>(impl_->def.settings.rewardedSeconds - s->elapsed));
}
const AdNetworkSettings& AdSdk::settings() const {
    return impl_->def.settings;
}

}  // namespace velmora
