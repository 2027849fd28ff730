/*
 * Flies a pooled rock from its launch to its single impact. OnEnable picks a fresh tumble, the
 * launcher then calls SetVelocity or SetRandomVelocity once the rock is in position, and
 * OnCollisionEnter deals the damage, spawns the effects and pools the rock.
 */
#include "game/weapons/AsteroidController.h"

#include "engine/scene/physics_components.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/SimplePool.h"
#include "game/services/AudioConfig.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/BaseEffectController.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

void AsteroidController::Awake() {
    trModel = transform()->Find("model");
    m_rigibody = GetComponent<Rigidbody>();
}

void AsteroidController::OnEnable() {
    BaseWeaponController::OnEnable();
    // The random vector is at most 1 long, so no axis turns more than 5 degrees per frame.
    deltaRotate = world()->random().InsideUnitSphere() * kSpinMax;
}

void AsteroidController::SetVelocity(Vector3 targetFly) {
    if (m_rigibody) m_rigibody->velocity = Normalized(targetFly - transform()->position()) * speed;
}

void AsteroidController::SetRandomVelocity(Vector3 targetFly) {
    // With the default speed of 9 the pace falls between 5.5 and 11.
    float pace = speed + world()->random().Range(kShowerSlower, kShowerFaster);
    if (m_rigibody) m_rigibody->velocity = Normalized(targetFly - transform()->position()) * pace;
}

void AsteroidController::Update() {
    // A fixed turn per frame, whatever the frame time: the tumble is a look, not a motion.
    if (trModel) trModel->Rotate(deltaRotate);
}

void AsteroidController::OnCollisionEnter(const Collision& collision) {
    Vector3 here = transform()->position();
    GameObject* effect = nullptr;
    if (explosionPrefab) {
        effect = SimplePool::Spawn(explosionPrefab, here, kQuaternionIdentity);
        // Points the burst from the impact towards the world origin.
        if (effect) effect->transform().SetForward(-here);
    }
    auto* clearing = effect ? effect->GetComponent<BaseEffectController>() : nullptr;
    // The tag alone decides for the shield; a shield without a weapon on its body takes no damage,
    // yet the planet is still spared.
    if (collision.collider && collision.collider->gameObject()->CompareTag(Tags::Shield)) {
        if (auto* ship = WeaponOfHitBody(*collision.collider))
            ship->ReceiveDamage(GameConfig::Damage_Meteorite);
        // The burst reads this flag before each wipe, so its later steps obey what is set here.
        if (clearing) clearing->isClearSurface = false;
    } else {
        // Not the forced carve: a heavy rock drills on over the next frames.
        if (auto* planet = world()->Service<PlanetDamage>())
            planet->Drill(PlanetHit{.pos = collision.GetContact(0).point,
                                    .radiusHole = radiusHole,
                                    .power = power,
                                    .radiusSurface = radiusSurface});
        if (clearing) clearing->isClearSurface = true;
    }
    // This second effect is turned so that its -Z axis points away from the origin.
    if (GameMgr* gm = world()->Service<GameMgr>(); gm && gm->prefabMgr)
        SimplePool::Spawn(world()->log(), gm->prefabMgr->GetPrefab(PrefabName::BaseEffectExplosion), here,
                          FromToRotation(Vector3{0.0f, 0.0f, -1.0f}, here));
    PlayProjectileSound(*world(), AudioConfig::Sound_Impact_Rock);
    SimplePool::Despawn(gameObject(), false);
}

}  // namespace velmora
