/*
 * Maps the event names set in animation clips to actions on the object that carries this
 * component. OnAnimationEvent picks the action by exact name.
 */
#include "game/ui/AnimationTriggerBaseEvent.h"

#include "game/objects/SimplePool.h"
#include "game/services/AdsMgr.h"
#include "game/shell/GameMgr.h"

namespace velmora {

void AnimationTriggerBaseEvent::DisableSelf() {
    gameObject()->SetActive(false);
}

void AnimationTriggerBaseEvent::DespawnSelf() {
    SimplePool::Despawn(gameObject(), false);
}

void AnimationTriggerBaseEvent::DestroySelf() {
    world()->Destroy(gameObject());
}

void AnimationTriggerBaseEvent::ShowInterAds() {
    // Before the game manager or its ads manager exists, the event passes without effect.
    if (GameMgr* game = world()->Service<GameMgr>(); game && game->adsMgr)
        game->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial, AdditionAdsType::General, {});
}

// Returns true when the name was recognised, even if the action had nothing to do, and false for
// an unknown name. Renaming an event in a clip therefore needs the same change here.
bool AnimationTriggerBaseEvent::OnAnimationEvent(std::string_view name) {
    if (name == "DisableSelf")
        DisableSelf();
    else if (name == "DespawnSelf")
        DespawnSelf();
    else if (name == "DestroySelf")
        DestroySelf();
    else if (name == "ShowInterAds")
        ShowInterAds();
    else
        return false;
    return true;
}

}  // namespace velmora
