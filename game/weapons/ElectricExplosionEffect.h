#pragma once
// The electric bomb's detonation: a ball of lightning that grows to radiusExplosion over
// timeExplosion seconds (fast at first, easing out), eating the planet wherever it reaches on every
// frame of its growth, then goes back to the pool. Its own particles and those of its first child
// are sized and timed to the ball.
#include "engine/tween/tween_handle.h"
#include "game/weapons/BaseEffectController.h"

namespace velmora {

class ElectricExplosionEffect : public BaseEffectController {
    VELMORA_COMPONENT(ElectricExplosionEffect, BaseEffectController)
  public:
    static constexpr int kPower = 1;
    static constexpr float kMarkShare = 0.9f;  // the scorch stays just inside the hole
    static constexpr float kMarkHardness = 2.0f;

    float radiusExplosion = 2.5f;
    float timeExplosion = 1.0f;
    TweenHandle tweenScaleRadius;
    float radiusTemp = 0.0f;  // the ball's radius now

    static void Fields(FieldList<ElectricExplosionEffect>& f) {
        f.Add("radiusExplosion", &ElectricExplosionEffect::radiusExplosion)
            .Add("timeExplosion", &ElectricExplosionEffect::timeExplosion);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Burn();
};

}  // namespace velmora
