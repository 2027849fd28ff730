/*
 * Carries a rocket from launch to its burst or back to the pool. FlyToTarget starts a curved path
 * whose end calls FlyAway, and the end of that second flight despawns the rocket. OnCollisionEnter
 * can cut in on either flight: it stops the tween, deals the damage and despawns the rocket
 * itself. Both flights are tied to a UseRef, so one left from an earlier use cannot steer the next
 * rocket.
 */
#include "game/weapons/RocketController.h"

#include "engine/scene/physics_components.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/SimplePool.h"
#include "game/services/AudioConfig.h"
#include "game/shell/GameConfig.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

void RocketController::FlyToTarget(Vector3 _targetPos, Vector3 _deltaCurve) {
    auto* tweens = world()->Service<TweenManager>();
    if (!tweens) return;
    Transform& t = *transform();
    KillTweens(*tweens, t);
    Vector3 from = t.position();
    Vector3 flight = _targetPos - from;
    // The bend grows with the distance: a flight of 30 units gives 30 / 15 = 2 up to 30 / 8 = 3.75
    // units sideways, and its control point sits 30 * 0.35 = 10.5 units along the way.
    float bend = Magnitude(flight) / world()->random().Range(kCurveMin, kCurveMax);
    Vector3 control = from + flight * kControlShare + Normalized(_deltaCurve) * bend;

    // The flight belongs to this use of the rocket: once it is back in the pool (or out again as
    // another rocket) the old path stops and its end does nothing.
    UseRef use(gameObject());
    DOPath(*tweens, t, {control, _targetPos}, PathDef{.resolution = kPathResolution, .orientToPath = true},
           TweenDef{.isAlive = [use] { return use.Valid(); },
                    .duration = speed,
                    .speedBased = true,
                    .ease = Ease::Linear,
                    .onComplete =
                        [this, use] {
                            if (use.Valid()) FlyAway();
                        }});
    PlayProjectileSound(*world(), AudioConfig::Sound_Launch_Rocket, true);
}

void RocketController::FlyAway() {
    auto* tweens = world()->Service<TweenManager>();
    if (!tweens) return;
    Transform& t = *transform();
    KillTweens(*tweens, t);
    UseRef use(gameObject());
    // The goal is a point 50 units from the world origin in the direction the rocket is facing,
    // not 50 units from the rocket.
    DOMove(*tweens, t, Normalized(t.forward()) * kFlyAwayDistance,
           TweenDef{.isAlive = [use] { return use.Valid(); },
                    .duration = speed,
                    .speedBased = true,
                    .ease = Ease::Linear,
                    .onComplete =
                        [use] {
                            // Get returns the rocket only while this use lasts, so an object
                            // already back in the pool is not despawned again.
                            if (GameObject* rocket = use.Get()) SimplePool::Despawn(rocket, false);
                        }});
}

void RocketController::OnCollisionEnter(const Collision& collision) {
    // Stops the flight before anything else, so its completion cannot run for a rocket that has
    // burst.
    if (auto* tweens = world()->Service<TweenManager>()) KillTweens(*tweens, *transform());
    // A hit on a shield never carves the planet, even when no weapon is found behind the shield.
    if (collision.collider && collision.collider->gameObject()->CompareTag(Tags::Shield)) {
        if (auto* ship = WeaponOfHitBody(*collision.collider))
            ship->ReceiveDamage(GameConfig::Damage_SmallRocket);
    } else if (auto* planet = world()->Service<PlanetDamage>()) {
        // The fields not named here keep PlanetHit's defaults: voxels are set, the mark is
        // PaintShape and the hardness is 1.
        planet->Carve(PlanetHit{.pos = collision.GetContact(0).point,
                                .radiusHole = radiusHole,
                                .power = power,
                                .radiusSurface = radiusSurface});
    }
    // Spawned before the despawn below, while the rocket's position is still that of the burst.
    if (explosionPrefab) SimplePool::Spawn(explosionPrefab, transform()->position(), kQuaternionIdentity);
    PlayProjectileSound(*world(), AudioConfig::Sound_Explosion_Small);
    SimplePool::Despawn(gameObject(), false);
}

}  // namespace velmora
