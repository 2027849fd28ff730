#include "game/ui/AnimationTriggerBaseEvent.h"

#include "game/objects/SimplePool.h"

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

bool AnimationTriggerBaseEvent::OnAnimationEvent(std::string_view name) {
    if (name == "DisableSelf")
        DisableSelf();
    else if (name == "DespawnSelf")
        DespawnSelf();
    else if (name == "DestroySelf")
        DestroySelf();
    else
        return false;
    return true;
}

}  // namespace velmora
