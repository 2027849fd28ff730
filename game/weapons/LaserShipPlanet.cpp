/*
 * Turns a ship's position and heading into a hit, and passes damage on to the planet or to the
 * weapon behind a shield. A caller first uses CastBeam, then picks DamageShield or the planet
 * functions by whether the hit names a shield. No state is kept here: the services are looked up
 * in the world on each call, and a missing one makes the call do nothing.
 */
#include "game/weapons/LaserShipPlanet.h"

#include "engine/physics/physics.h"
#include "engine/scene/physics_components.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/shell/ResourceHolders.h"
#include "game/weapons/BaseWeaponController.h"
#include "game/weapons/PlanetDamage.h"

namespace velmora::laser_ship {

std::optional<BeamHit> CastBeam(const Transform& ship) {
    World* world = ship.gameObject()->world();
    const PhysicsWorld* physics = world->Service<PhysicsWorld>();
    // No physics world gives the same empty result as a ray that misses, so callers need a single
    // test.
    if (!physics) return std::nullopt;
    GameMgr* game = world->Service<GameMgr>();
    LayermaskMgr* masks = game ? game->layermaskMgr : nullptr;
    // Without the game's layer masks, the mask is built here from the two layers the beam may
    // meet.
    LayerMask mask = masks ? masks->maskCoreShieldMix : LayerMask::Of({GameLayers::Core, GameLayers::Shield});
    std::optional<RaycastHit> hit = physics->Raycast(ship.position(), ship.forward(), kBeamRange, mask);
    if (!hit) return std::nullopt;
    BeamHit out{hit->point, nullptr};
    // The shield is told by its tag. For any other collider the pointer stays null, which callers
    // take to mean the planet.
    if (hit->collider && hit->collider->gameObject()->CompareTag(Tags::Shield))
        out.shield = hit->collider->gameObject();
    return out;
}

void Carve(World& world, Vector3 at, float radiusHole, PaintType paintType, float radiusSurface) {
    if (auto* planet = world.Service<PlanetDamage>())
        planet->Carve(PlanetHit{.pos = at,
                                .radiusHole = radiusHole,
                                .power = 1,
                                .voxelModify = static_cast<int>(VoxelModifyMode::Set),
                                .paintType = paintType,
                                .radiusSurface = radiusSurface,
                                .hardness = 1.0f});
}

void HeatPlanet(World& world) {
    if (auto* planet = world.Service<PlanetDamage>()) planet->Heat();
}

void DamageShield(GameObject& shield, float damage) {
    // The damage goes from the shield's collider to the weapon that owns it; if either is not
    // found, it is dropped.
    if (auto* collider = shield.GetComponent<Collider>())
        if (BaseWeaponController* weapon = WeaponOfHitBody(*collider)) weapon->ReceiveDamage(damage);
}

}  // namespace velmora::laser_ship
