#pragma once
// The base of every weapon. A weapon is a pooled template clone that returns itself to the pool when
// it is done; the base ties its life to the planet (it is despawned the moment the planet is
// switched, reset or blown up) and lets other weapons damage it through TakeDamage, which only the
// shield ship answers.
#include "engine/core/core.h"

namespace velmora {

class Collider;

class BaseWeaponController : public Behaviour {
    VELMORA_COMPONENT(BaseWeaponController, Behaviour)
  public:
    // Damage dealt by another weapon; ordinary weapons shrug it off.
    virtual void TakeDamage(float _damage);
    // How hits deliver damage: remembers the last amount (for the state dump), then TakeDamage.
    void ReceiveDamage(float damage);
    float lastDamageTaken = -1.0f;  // -1: never hit in this use
    std::int64_t lastDamageFrame = -1;

  protected:
    // Subclasses that override these call the base first, so the planet-switch rule holds for all.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnSwitchPlanet();
};

// The weapon behaviour of the body a hit landed on: the object holding the rigid body the collider
// moves with, or the collider's own object when it has none. Null when that object carries no weapon.
[[nodiscard]] BaseWeaponController* WeaponOfHitBody(const Collider& hit);

}  // namespace velmora
