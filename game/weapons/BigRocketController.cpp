/*
 * Turns a collision into the rocket's whole ending in one pass: a blow to a shield or a crater in
 * the planet, then the explosion and its sound, then the return to the pool.
 */
#include "game/weapons/BigRocketController.h"

#include "engine/scene/physics_components.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/SimplePool.h"
#include "game/services/AudioConfig.h"
#include "game/shell/GameConfig.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

void BigRocketController::OnCollisionEnter(const Collision& collision) {
    // The else below hangs on the tag, not on the ship lookup, so a Shield collider whose body has
    // no weapon takes no damage and causes no carve either.
    if (collision.collider && collision.collider->gameObject()->CompareTag(Tags::Shield)) {
        if (auto* ship = WeaponOfHitBody(*collision.collider))
            ship->ReceiveDamage(GameConfig::Damage_Missile);
    } else if (auto* planet = world()->Service<PlanetDamage>()) {
        planet->Carve(PlanetHit{.pos = collision.GetContact(0).point,
                                .radiusHole = radiusHole,
                                .power = power,
                                .radiusSurface = radiusSurface});
    }
    // The blast keeps the rocket's heading, so its fire sprays on along the flight.
    if (prefabExplosion) SimplePool::Spawn(prefabExplosion, transform()->position(), transform()->rotation());
    PlayProjectileSound(*world(), AudioConfig::Sound_Explosion_Big);
    // Comes last because the explosion takes its place and heading from this object's transform.
    SimplePool::Despawn(gameObject(), false);
}

}  // namespace velmora
