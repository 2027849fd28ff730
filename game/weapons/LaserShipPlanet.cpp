#include "game/weapons/LaserShipPlanet.h"

#include "engine/scene/physics_components.h"
#include "engine/voxel/voxel_volume.h"
#include "game/planet/PlanetMgr.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora::laser_ship {

std::optional<BeamHit> CastBeam(const Transform& ship) {
    if (!PlanetMgr::instance) return std::nullopt;
    std::optional<CoreShieldHit> hit =
        PlanetMgr::instance->RaycastCoreShield(ship.position(), ship.forward(), kBeamRange);
    if (!hit) return std::nullopt;
    return BeamHit{hit->point, hit->shield};
}

void Carve(Vector3 at, float radiusHole, PaintType paintType, float radiusSurface) {
    if (PlanetMgr::instance)
        PlanetMgr::instance->ForceDestroyAtPos(at, radiusHole, 1, static_cast<int>(VoxelModifyMode::Set),
                                               paintType, radiusSurface, 1.0f);
}

void HeatPlanet() {
    if (PlanetMgr::instance) PlanetMgr::instance->HeatingPlanet();
}

void DamageShield(GameObject& shield, float damage) {
    if (auto* collider = shield.GetComponent<Collider>())
        if (BaseWeaponController* weapon = WeaponOfHitBody(*collider)) weapon->ReceiveDamage(damage);
}

}  // namespace velmora::laser_ship
