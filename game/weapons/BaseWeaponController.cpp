#include "game/weapons/BaseWeaponController.h"

#include "engine/physics/physics.h"
#include "game/objects/SimplePool.h"
#include "game/weapons/SwitchPlanetEvent.h"

namespace velmora {

void BaseWeaponController::TakeDamage(float) {}

void BaseWeaponController::OnEnable() {
    SubscribeSwitchPlanet(GameEvents::Bind(this, &BaseWeaponController::OnSwitchPlanet));
}

void BaseWeaponController::OnDisable() {
    UnsubscribeSwitchPlanet(GameEvents::Bind(this, &BaseWeaponController::OnSwitchPlanet));
}

void BaseWeaponController::OnSwitchPlanet() {
    SimplePool::Despawn(gameObject(), false);
}

BaseWeaponController* WeaponOfHitBody(const Collider& hit) {
    Rigidbody* body = hit.attachedRigidbody();
    GameObject* owner = body ? body->gameObject() : hit.gameObject();
    return owner ? owner->GetComponent<BaseWeaponController>() : nullptr;
}

}  // namespace velmora
