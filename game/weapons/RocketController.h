#pragma once
// The small rocket. A salvo of them leaves the launch point at every touch; each flies a curved path
// to a point near the touched spot, bending out to the side it was launched from, and bursts on the
// planet (or on a shield in its way). A rocket that reaches the end of its path without touching
// anything flies off into space and goes back to the pool.
#include <cstdint>

#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class RocketController : public BaseWeaponController {
    VELMORA_COMPONENT(RocketController, BaseWeaponController)
  public:
    static constexpr float kControlShare = 0.35f;  // the bend sits this far along the flight
    static constexpr float kCurveMin = 8.0f;       // the bend's sideways reach is |flight| / [8, 15]
    static constexpr float kCurveMax = 15.0f;
    static constexpr float kFlyAwayDistance = 50.0f;
    static constexpr int kPathResolution = 10;

    float speed = 12.0f;  // units per second along the path
    TemplateRef explosionPrefab;
    std::int32_t power = 1;
    float radiusHole = 0.9f;
    float radiusSurface = 1.1f;

    static void Fields(FieldList<RocketController>& f) {
        f.Add("speed", &RocketController::speed)
            .Add("explosionPrefab", &RocketController::explosionPrefab)
            .Add("power", &RocketController::power)
            .Add("radiusHole", &RocketController::radiusHole)
            .Add("radiusSurface", &RocketController::radiusSurface);
    }

    // Starts the flight to _targetPos, bent towards _deltaCurve (the rocket's sideways offset in its
    // salvo; zero flies straight). Replaces any flight still going on this object.
    void FlyToTarget(Vector3 _targetPos, Vector3 _deltaCurve);

    void OnCollisionEnter(const Collision& collision) override;

  private:
    void FlyAway();
};

}  // namespace velmora
