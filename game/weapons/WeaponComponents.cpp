/*
 * Hands the weapon and effect component types to the registry that templates are loaded with, one
 * call for each type.
 */
#include "game/weapons/WeaponComponents.h"

#include "engine/assets/component_registry.h"
#include "game/weapons/BaseBullet.h"
#include "game/weapons/BaseEffectController.h"
#include "game/weapons/BaseWeaponController.h"
#include "game/weapons/BlackholeController.h"
#include "game/weapons/DebrisController.h"
#include "game/weapons/LaserController.h"
#include "game/weapons/LaserShip1Controller.h"
#include "game/weapons/LaserShipDestroyPlanetController.h"
#include "game/weapons/MovingObjectDirection.h"
#include "game/weapons/ShipLaser2.h"
#include "game/weapons/ShipShieldController.h"
#include "game/weapons/ShockwaveEffect.h"
#include "game/weapons/SpaceWormController.h"
#include "game/weapons/ThunderLightning.h"
#include "game/weapons/TwinDragonController.h"
#include "game/weapons/Warship1Controller.h"

namespace velmora {

// A template naming a type that isn't registered fails to load, so a new behaviour needs its
// include above and a line here, and this must run before such templates are loaded. The values a
// template can set come from the class's own Fields list, such as fireRate for the warship, so a
// new field needs no change here.
void RegisterWeaponComponents(ComponentRegistry& r) {
    r.Register<BaseWeaponController>();
    r.Register<BaseEffectController>();
    r.Register<BaseBullet>();
    r.Register<DebrisController>();
    r.Register<ShockwaveEffect>();
    r.Register<MovingObjectDirection>();
    r.Register<LaserController>();
    r.Register<ThunderLightning>();
    r.Register<LaserShip1Controller>();
    r.Register<ShipLaser2>();
    r.Register<LaserShipDestroyPlanetController>();
    r.Register<ShipShieldController>();
    r.Register<BlackholeController>();
    r.Register<Warship1Controller>();
    r.Register<SpaceWormController>();
    r.Register<TwinDragonController>();
}

}  // namespace velmora
