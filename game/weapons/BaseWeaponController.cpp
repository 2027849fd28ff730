/*
 * Gives weapons their shared life in the pool and one entry for damage: ReceiveDamage records the
 * hit, then calls the TakeDamage override.
 */
#include "game/weapons/BaseWeaponController.h"

#include "engine/scene/physics_components.h"
#include "game/objects/SimplePool.h"
#include "game/weapons/SwitchPlanetEvent.h"

namespace velmora {

void BaseWeaponController::TakeDamage(float) {}

void BaseWeaponController::OnEnable() {
    // A pooled weapon must not carry the last hit of its earlier use.
    lastDamageTaken = -1.0f;
    lastDamageFrame = -1;
    SubscribeSwitchPlanet(*world(), GameEvents::Bind(this, &BaseWeaponController::OnSwitchPlanet));
}

void BaseWeaponController::OnDisable() {
    UnsubscribeSwitchPlanet(*world(), GameEvents::Bind(this, &BaseWeaponController::OnSwitchPlanet));
}

void BaseWeaponController::OnSwitchPlanet() {
    SimplePool::Despawn(gameObject(), false);
}

// The rigid body's object comes first, since a shield's collider may sit on a child of the ship.
BaseWeaponController* WeaponOfHitBody(const Collider& hit) {
    Rigidbody* body = hit.attachedRigidbody();
    GameObject* owner = body ? body->gameObject() : hit.gameObject();
    return owner ? owner->GetComponent<BaseWeaponController>() : nullptr;
}

}  // namespace velmora

namespace velmora {

void BaseWeaponController::ReceiveDamage(float damage) {
    // Recorded before TakeDamage, so an override already sees this hit.
    lastDamageTaken = damage;
    lastDamageFrame = world() ? world()->time().frameCount : -1;
    TakeDamage(damage);
}

}  // namespace velmora
