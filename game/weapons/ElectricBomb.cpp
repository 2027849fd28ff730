#include "game/weapons/ElectricBomb.h"

#include "engine/scene/physics_components.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/SimplePool.h"
#include "game/services/AudioConfig.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

void ElectricBomb::OnEnable() {
    BaseWeaponController::OnEnable();
    isFirstTrigger = true;
}

void ElectricBomb::FlyToTarget(Vector3 targetpos) {
    Vector3 dir = Normalized(targetpos - transform()->position());
    transform()->SetForward(dir);
    if (m_rigibody) m_rigibody->velocity = dir * kThrowSpeed;
    PlayProjectileSound(*world(), AudioConfig::Sound_Launch_Rocket, true);
}

void ElectricBomb::Update() {
    // Once per rendered frame: the physics sums the frames between two of its steps.
    if (m_rigibody) m_rigibody->AddForce(Normalized(transform()->position()) * -kPull);
}

void ElectricBomb::OnCollisionEnter(const Collision& collision) {
    if (!isFirstTrigger) return;
    isFirstTrigger = false;
    if (collision.collider && collision.collider->gameObject()->CompareTag(Tags::Shield)) {
        if (auto* ship = WeaponOfHitBody(*collision.collider)) ship->ReceiveDamage(GameConfig::Damage_Bomb);
    } else if (auto* planet = world()->Service<PlanetDamage>()) {
        planet->Carve(PlanetHit{.pos = collision.GetContact(0).point,
                                .radiusHole = kHoleRadius,
                                .power = kHolePower,
                                .radiusSurface = kMarkRadius,
                                .hardness = kMarkHardness});
    }
    if (m_rigibody) m_rigibody->velocity = Vector3{0.0f};

    Vector3 here = transform()->position();
    GameMgr* gm = world()->Service<GameMgr>();
    if (gm && gm->prefabMgr) {
        // The flash faces into the planet.
        SimplePool::Spawn(world()->log(), gm->prefabMgr->GetPrefab(PrefabName::BaseEffectExplosion), here,
                          FromToRotation(Vector3{0.0f, 0.0f, -1.0f}, here));
    }
    PlayProjectileSound(*world(), AudioConfig::Sound_Impact_Rock);
    if (!gm) return;
    // The fuse runs on the game manager, so it outlives this object; it acts only if this very throw
    // is still on the planet when it burns down (not after a planet switch, nor on the next throw).
    UseRef use(gameObject());
    gm->DelayActionUseCoroutine(kFuseSeconds, [this, use] {
        if (use.Valid()) Detonate();
    });
}

void ElectricBomb::Detonate() {
    if (explosionEffect) SimplePool::Spawn(explosionEffect, transform()->position(), kQuaternionIdentity);
    PlayProjectileSound(*world(), AudioConfig::Sound_Explosion_Electric);
    SimplePool::Despawn(gameObject(), false);
}

}  // namespace velmora
