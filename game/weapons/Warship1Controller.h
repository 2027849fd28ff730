#pragma once
// The warship. An invisible "targetMove" object flies curved passes around the planet and the
// warship chases it with its homing steering (MissileFollow, on the same object, whose speed both
// share). Whenever the planet's core is within 12 units straight ahead it fires a volley, one
// bullet from every gun port (the direct children of "firepoints"). After 3 or 4 passes the
// target flies 50 units out on the warship's side and the warship is gone when it gets there.
#include <vector>

#include "engine/core/core.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class MissileFollow;

class Warship1Controller : public BaseWeaponController {
    VELMORA_COMPONENT(Warship1Controller, BaseWeaponController)
  public:
    static constexpr int kPassesMin = 2;  // further passes, [min, end)
    static constexpr int kPassesEnd = 4;
    static constexpr float kTargetLead = 2.0f;   // the target's start, ahead towards the touch
    static constexpr float kPassHeight = 10.0f;  // pass targets' distance from the centre
    static constexpr float kTurnMin = 11.0f;     // W1's distance from the centre, [min, max]
    static constexpr float kTurnMax = 12.0f;
    static constexpr float kLeaveMin = 14.0f;  // W2's distance from the centre, [min, max]
    static constexpr float kLeaveMax = 16.0f;
    static constexpr float kInward = 0.9f;       // W0: the midpoint pulled 10 % towards the centre
    static constexpr float kOwnSide = 12.0f;     // weight of the warship's own direction
    static constexpr float kPassSpread = 11.0f;  // random spread of the next pass's target
    static constexpr float kExitSpread = 9.0f;   // random spread of the exit direction
    static constexpr float kPassMinDistance = 8.0f;
    static constexpr float kExitDistance = 50.0f;
    static constexpr float kSightRange = 12.0f;  // how far ahead the core must be to fire
    static constexpr int kPathResolution = 10;

    MissileFollow* movingController = nullptr;
    std::vector<Transform*> trFirePoints;
    ObjectRef trTargetTemp;  // the "targetMove" object, made on demand; not pooled
    std::int32_t countAttack = 0;
    TemplateRef bulletPrefab;
    float fireRate = 0.6f;
    TemplateRef muzzleFlash;  // spawned at every gun port with each bullet, when set

    static void Fields(FieldList<Warship1Controller>& f) {
        f.Add("bulletPrefab", &Warship1Controller::bulletPrefab)
            .Add("fireRate", &Warship1Controller::fireRate)
            .Add("muzzleFlash", &Warship1Controller::muzzleFlash);
    }

    // Starts the run towards targetpos, the touched point.
    void StartMove(Vector3 targetpos);

    // Volleys fired in this use (for the tests and the state dump).
    int volleys = 0;

    void Awake() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void StartMovingTarget(Vector3 _targetPos);
    void PlanNextPass();
    Routine ieAttack();
};

}  // namespace velmora
