/*
 * Lets one tween act as the clock of the whole explosion: each update carves the planet at the
 * radius reached so far, and its completion returns the object to the pool. OnEnable starts the
 * particles and the tween with the same duration, and OnDisable stops the tween.
 */
#include "game/weapons/ElectricExplosionEffect.h"

#include "engine/scene/particle_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/SimplePool.h"
#include "game/weapons/PlanetDamage.h"

namespace velmora {

void ElectricExplosionEffect::OnEnable() {
    BaseEffectController::OnEnable();
    Transform* child = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    for (ParticleSystem* particles :
         {GetComponent<ParticleSystem>(),
          child ? child->gameObject()->GetComponent<ParticleSystem>() : nullptr}) {
        if (!particles) continue;
        particles->SetStartLifetime(timeExplosion);
        particles->SetStartSize(radiusExplosion);
        particles->Play();
    }

    // The tween reads its starting value through the getter, so a reused object must not keep the
    // radius its last explosion reached.
    radiusTemp = 0.0f;
    auto* tweens = world()->Service<TweenManager>();
    if (!tweens) return;
    UseRef use(gameObject());
    tweenScaleRadius = DOFloat(
        *tweens, [this] { return radiusTemp; }, [this](float r) { radiusTemp = r; }, radiusExplosion,
        TweenDef{.isAlive = [use] { return use.Valid(); },
                 .duration = timeExplosion,
                 .ease = Ease::OutSine,
                 .onUpdate = [this] { Burn(); },
                 .onComplete =
                     [use] {
                         if (GameObject* effect = use.Get()) SimplePool::Despawn(effect, false);
                     }});
}

void ElectricExplosionEffect::OnDisable() {
    BaseEffectController::OnDisable();
    // Ends the growth with the object, so that no further update carves.
    if (auto* tweens = world()->Service<TweenManager>()) tweens->Kill(tweenScaleRadius);
}

void ElectricExplosionEffect::Burn() {
    auto* planet = world()->Service<PlanetDamage>();
    if (!planet) return;
    planet->Carve(PlanetHit{.pos = transform()->position(),
                            .radiusHole = radiusTemp,
                            .power = kPower,
                            .radiusSurface = radiusTemp * kMarkShare,
                            .hardness = kMarkHardness});
}

}  // namespace velmora
