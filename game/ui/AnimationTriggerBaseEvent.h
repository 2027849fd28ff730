#pragma once
// Receives the animation events of its object's animator: hide the object, return it to the pool or
// destroy it (the end of a popup's or panel's "Hide", the end of a loading overlay), or ask for an
// interstitial ad.
#include <string_view>

#include "engine/core/core.h"

namespace velmora {

class AnimationTriggerBaseEvent : public Behaviour {
    VELMORA_COMPONENT(AnimationTriggerBaseEvent, Behaviour)
  public:
    void DisableSelf();
    void DespawnSelf();
    void DestroySelf();
    void ShowInterAds();
    bool OnAnimationEvent(std::string_view name) override;
};

}  // namespace velmora
