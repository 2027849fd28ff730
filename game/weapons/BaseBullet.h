#pragma once
// A straight-flying projectile. It leaves along its own forward axis at `speed`; when its trigger
// meets a shield it damages the shield's ship, when it meets anything else (only the planet's core
// is on a layer it can meet) it carves the planet where the bullet is. Either way it bursts into its
// explosion effect and goes back to the pool. Its object carries a rigid body and a trigger collider.
#include <cstdint>

#include "engine/core/core.h"

namespace velmora {

class BaseBullet : public Behaviour {
    VELMORA_COMPONENT(BaseBullet, Behaviour)
  public:
    float speed = 20.0f;
    TemplateRef explosionEffect;
    std::int32_t power = 1;
    float radiusHole = 0.8f;
    float radiusSurface = 1.0f;

    static void Fields(FieldList<BaseBullet>& f) {
        f.Add("speed", &BaseBullet::speed)
            .Add("explosionEffect", &BaseBullet::explosionEffect)
            .Add("power", &BaseBullet::power)
            .Add("radiusHole", &BaseBullet::radiusHole)
            .Add("radiusSurface", &BaseBullet::radiusSurface);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnSwitchPlanet();
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace velmora
