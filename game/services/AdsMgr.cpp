/*
 * Routes ad calls to one adapter per network. The constructor fills dictAdsNetwork with the Admob
 * and Applovin adapters; the request, show, hide and query calls look the network up there and
 * pass on to the adapter's method for the ad type. Without an adapter they do nothing or answer
 * false. The Applovin adapter reaches the game through the lookups of an ApplovinContext. From
 * construction to destruction the object also listens for the SDK's pause signal, which mutes the
 * mix.
 */
#include "game/services/AdsMgr.h"

#include "engine/ads/ads.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "game/services/Applovin.h"
#include "game/services/RemoteConfigMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GeneralVariables.h"

namespace velmora {

AdsMgr::AdsMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {
    World* world = gameMgr ? gameMgr->world() : nullptr;
    dictAdsNetwork[AdsNetwork::Admob] = std::make_unique<Admob>();
    ApplovinContext ctx;
    // The world is read once, here. If it is null now, the adapter has neither SDK nor log for its
    // whole life.
    ctx.world = world;
    ctx.sdk = [world] { return world ? world->Service<AdSdk>() : nullptr; };
    // These lookups test the manager's members at each call, so the adapter may be built before
    // remoteConfigMgr and generalVariables are set. Until then they answer null.
    GameMgr* gm = gameMgr;
    ctx.config = [gm]() -> const ModelConfigGameServer* {
        return gm && gm->remoteConfigMgr ? &gm->remoteConfigMgr->Android_config : nullptr;
    };
    // A pointer rather than a value, because the adapter writes the time of the last interstitial
    // back through it.
    ctx.markTimeLastShowInter = [gm]() -> float* {
        return gm && gm->generalVariables ? &gm->generalVariables->markTimeLastShowInter : nullptr;
    };
    ctx.ids = [world]() -> const AdsConfig& {
        // Static, so that the returned reference stays valid after the call when there are no
        // GameSettings to refer to.
        static const AdsConfig kBuiltIn;
        const GameSettings* s = world ? world->Service<GameSettings>() : nullptr;
        return s ? s->adsConfig : kBuiltIn;
    };
    dictAdsNetwork[AdsNetwork::Applovin] = std::make_unique<Applovin>(std::move(ctx));
    if (AdSdk* sdk = world ? world->Service<AdSdk>() : nullptr)
        sdk->SetAppPauseListener([this](bool paused) { OnAppPaused(paused); });
}

// The listener captured this object, and the SDK may go on calling it, so it has to be replaced by
// an empty one. The GameMgr must still be usable at this point.
AdsMgr::~AdsMgr() {
    World* world = gameMgr ? gameMgr->world() : nullptr;
    if (AdSdk* sdk = world ? world->Service<AdSdk>() : nullptr) sdk->SetAppPauseListener({});
}

BaseAds* AdsMgr::Adapter(AdsNetwork adsNetwork) const {
    auto it = dictAdsNetwork.find(adsNetwork);
    return it == dictAdsNetwork.end() ? nullptr : it->second.get();
}

Applovin* AdsMgr::applovin() const {
    return dynamic_cast<Applovin*>(Adapter(AdsNetwork::Applovin));
}

void AdsMgr::InitAds(AdsNetwork adsNetwork) {
    if (BaseAds* ads = Adapter(adsNetwork)) {
        // Counts only requests that found an adapter.
        ++initCount;
        ads->Init();
    }
}

void AdsMgr::RequestAds(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType additionAdsType) {
    BaseAds* ads = Adapter(adsNetwork);
    if (!ads) return;
    switch (adsType) {
        case AdsType::Banner:
            ads->RequestBanner(additionAdsType);
            break;
        case AdsType::Interstitial:
            ads->RequestInterstitial(additionAdsType);
            break;
        case AdsType::RewardVideo:
            ads->RequestRewardvideo(additionAdsType);
            break;
    }
}

// The callback goes to the adapter for interstitials as well as rewarded videos. A banner, or a
// network without an adapter, drops it uncalled.
void AdsMgr::ShowAds(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType additionAdsType,
                     AdsCallback callbackReward) {
    BaseAds* ads = Adapter(adsNetwork);
    if (!ads) return;
    switch (adsType) {
        case AdsType::RewardVideo:
            ads->ShowRewardvideo(additionAdsType, std::move(callbackReward));
            break;
        case AdsType::Interstitial:
            ads->ShowInterstitial(additionAdsType, std::move(callbackReward));
            break;
        case AdsType::Banner:
            ads->ShowBanner(additionAdsType);
            break;
    }
}

void AdsMgr::HideBanner(AdsNetwork adsNetwork, AdditionAdsType additionAdsType) {
    if (BaseAds* ads = Adapter(adsNetwork)) ads->HideBanner(additionAdsType);
}

bool AdsMgr::CheckAdsLoaded(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType additionAdsType) {
    BaseAds* ads = Adapter(adsNetwork);
    if (!ads) return false;
    switch (adsType) {
        case AdsType::Banner:
            return ads->IsBannerLoaded(additionAdsType);
        case AdsType::Interstitial:
            return ads->IsInterstitialLoaded(additionAdsType);
        case AdsType::RewardVideo:
            return ads->IsRewardVideoLoaded(additionAdsType);
    }
    return false;
}

void AdsMgr::ReloadBanner(AdsNetwork, AdditionAdsType) {}

// Zero means that no banner takes up room. The concrete adapter is needed for the height itself.
float AdsMgr::BannerHeightPixels() {
    if (!CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Banner)) return 0.0f;
    Applovin* a = applovin();
    return a ? a->GetBannerHeight() : 0.0f;
}

// Resuming writes a fixed 0 to MasterVolume, not the value found at the pause, so another level
// set on that parameter would be lost after an ad.
void AdsMgr::OnAppPaused(bool paused) {
    // A full-screen ad has the player's ears as well as the screen: the whole mix goes silent and
    // comes back at its level when the ad is gone. The SDK stops the game's time itself.
    Resources* resources = gameMgr && gameMgr->world() ? gameMgr->world()->Service<Resources>() : nullptr;
    if (!resources) return;
    try {
        if (auto mixer = resources->Load<AudioMixer>("MainMixed"))
            mixer->SetFloat("MasterVolume", paused ? -80.0f : 0.0f);
    } catch (const std::exception&) {
        // No mixer: nothing plays through it either.
    }
}

}  // namespace velmora
