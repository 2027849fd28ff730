#pragma once
// A rock thrown at the planet: the meteorite's big asteroid or one of the shower's small meteorites.
// It flies straight at a constant velocity while its model tumbles, and on its first touch drills
// into the planet (or hits a shield), bursts into its explosion and goes back to the pool.
#include <cstdint>

#include "engine/scene/rigidbody.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class AsteroidController : public BaseWeaponController {
    VELMORA_COMPONENT(AsteroidController, BaseWeaponController)
  public:
    static constexpr float kSpinMax = 5.0f;  // degrees per frame about each axis, at most
    static constexpr float kShowerSlower = -3.5f;
    static constexpr float kShowerFaster = 2.0f;

    std::int32_t power = 3;
    float radiusHole = 1.2f;
    float radiusSurface = 1.5f;
    Transform* trModel = nullptr;  // the direct child "model", the rock that tumbles
    Vector3 deltaRotate{0.0f};     // Euler degrees per frame
    Rigidbody* m_rigibody = nullptr;
    TemplateRef explosionPrefab;
    float speed = 9.0f;  // units per second

    static void Fields(FieldList<AsteroidController>& f) {
        f.Add("power", &AsteroidController::power)
            .Add("radiusHole", &AsteroidController::radiusHole)
            .Add("radiusSurface", &AsteroidController::radiusSurface)
            .Add("explosionPrefab", &AsteroidController::explosionPrefab)
            .Add("speed", &AsteroidController::speed);
    }

    // Sends the rock at targetFly at its own speed.
    void SetVelocity(Vector3 targetFly);
    // Sends the rock at targetFly a little slower or faster than its own speed, so that the rocks of
    // a shower arrive one after another.
    void SetRandomVelocity(Vector3 targetFly);

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

  protected:
    void OnEnable() override;
};

}  // namespace velmora
