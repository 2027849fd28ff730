#include "game/weapons/ElectricExplosionEffect.h"

#include "engine/scene/particle_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/SimplePool.h"
#include "game/planet/PlanetMgr.h"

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
    if (auto* tweens = world()->Service<TweenManager>()) tweens->Kill(tweenScaleRadius);
}

void ElectricExplosionEffect::Burn() {
    if (!PlanetMgr::instance) return;
    PlanetMgr::instance->ForceDestroyAtPos(transform()->position(), radiusTemp, kPower,
                                           static_cast<int>(VoxelModifyMode::Set), PaintType::PaintShape,
                                           radiusTemp * kMarkShare, kMarkHardness);
}

}  // namespace velmora
