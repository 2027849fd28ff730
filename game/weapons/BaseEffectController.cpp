/*
 * Ties an effect to the planet-switch event while it is enabled; derived effects must call these
 * OnEnable and OnDisable to keep the subscription paired and the flag reset.
 */
#include "game/weapons/BaseEffectController.h"

#include "game/objects/SimplePool.h"
#include "game/weapons/SwitchPlanetEvent.h"

namespace velmora {

void BaseEffectController::OnEnable() {
    SubscribeSwitchPlanet(*world(), GameEvents::Bind(this, &BaseEffectController::OnSwitchPlanet));
}

void BaseEffectController::OnDisable() {
    UnsubscribeSwitchPlanet(*world(), GameEvents::Bind(this, &BaseEffectController::OnSwitchPlanet));
    isClearSurface = true;
}

void BaseEffectController::OnSwitchPlanet() {
    SimplePool::Despawn(gameObject(), false);
}

}  // namespace velmora
