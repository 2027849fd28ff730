/*
 * Fills a component registry with the game's component types in one call. UI, weapon and
 * projectile types come from their own helper functions, and the remaining ones are registered
 * directly, all into the same registry passed by the caller.
 */
#include "game/GameComponents.h"

#include "engine/assets/component_registry.h"
#include "game/objects/ColorPicker_Material.h"
#include "game/objects/PoolHelpers.h"
#include "game/objects/RenderModelTo2D.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TestScript.h"
#include "game/objects/TransformUltil.h"
#include "game/planet/PlanetMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/ResourceHolders.h"
#include "game/ui/DesktopKeys.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/LoadingOverlay.h"
#include "game/ui/SceneMgr.h"
#include "game/weapons/ProjectileComponents.h"
#include "game/weapons/WeaponComponents.h"

namespace velmora {

// A component type gets into the registry only through a Register call here or in one of the
// helpers, so a new one needs its line in one of those places. The registry is changed in place
// and nothing is returned.
void RegisterGameComponents(ComponentRegistry& r) {
    RegisterGameUIComponents(r);
    r.Register<GameMgr>();
    r.Register<SpriteMgr>();
    r.Register<MaterialMgr>();
    r.Register<LayermaskMgr>();
    r.Register<FontMgr>();
    r.Register<DontDestroyObject>();
    r.Register<LoadingMgr>();
    r.Register<LoadingOverlay>();
    r.Register<SimplePool::PoolMember>();
    r.Register<AutoDeSpawn>();
    r.Register<AutoDisable>();
    r.Register<SpawnOnceObject>();
    r.Register<AutoClearTrail>();
    r.Register<MyParticle>();
    r.Register<MySpawnParticle>();
    r.Register<ObjectComponent>();
    r.Register<RenderModelTo2D>();
    r.Register<ColorPicker_Material>();
    r.Register<TestScript>();
    r.Register<MyObjectUltil>();
    r.Register<PlanetMgr>();
    r.Register<DesktopKeys>();
    RegisterWeaponComponents(r);
    RegisterProjectileComponents(r);
}

}  // namespace velmora
