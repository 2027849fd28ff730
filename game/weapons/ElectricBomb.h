#pragma once
// The electric bomb. Thrown at the planet and pulled down by a steady force, it sticks where it first
// lands (a small crater, or a blow to a shield), fizzes for three seconds and then detonates into its
// electric explosion. Later touches of the same throw are ignored.
#include "engine/scene/rigidbody.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class ElectricBomb : public BaseWeaponController {
    VELMORA_COMPONENT(ElectricBomb, BaseWeaponController)
  public:
    static constexpr float kThrowSpeed = 15.0f;
    static constexpr float kPull = 2.5f;  // newtons towards the planet's centre
    static constexpr float kFuseSeconds = 3.0f;
    static constexpr float kHoleRadius = 1.0f;
    static constexpr int kHolePower = 3;
    static constexpr float kMarkRadius = 1.0f;
    static constexpr float kMarkHardness = 2.0f;

    TemplateRef explosionEffect;
    Rigidbody* m_rigibody = nullptr;
    bool isFirstTrigger = true;

    static void Fields(FieldList<ElectricBomb>& f) {
        f.Add("explosionEffect", &ElectricBomb::explosionEffect);
    }

    // Throws the bomb, nose first, at targetpos.
    void FlyToTarget(Vector3 targetpos);

    void Awake() override { m_rigibody = GetComponent<Rigidbody>(); }
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

  protected:
    void OnEnable() override;

  private:
    void Detonate();
};

}  // namespace velmora
