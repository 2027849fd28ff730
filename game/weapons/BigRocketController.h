#pragma once
// The big rocket. The physics engine flies it (it leaves the launch point with a velocity along its
// nose); this behaviour only handles the hit: a deep crater, or heavy damage to a shield in its way,
// and an explosion turned the way the rocket flew.
#include <cstdint>

#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class BigRocketController : public BaseWeaponController {
    VELMORA_COMPONENT(BigRocketController, BaseWeaponController)
  public:
    std::int32_t power = 3;
    float radiusHole = 1.6f;
    float radiusSurface = 2.0f;
    TemplateRef prefabExplosion;

    static void Fields(FieldList<BigRocketController>& f) {
        f.Add("power", &BigRocketController::power)
            .Add("radiusHole", &BigRocketController::radiusHole)
            .Add("radiusSurface", &BigRocketController::radiusSurface)
            .Add("prefabExplosion", &BigRocketController::prefabExplosion);
    }

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace velmora
