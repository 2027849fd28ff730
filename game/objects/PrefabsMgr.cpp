/*
 * Gives out templates by PrefabName. The constructor copies the catalogue of paths into
 * dictPrefabs without loading anything; each template is loaded when it is first asked for and its
 * pointer is then kept. The two random getters pick from lists that point into the same entries,
 * so they share those loaded templates.
 */
#include "game/objects/PrefabsMgr.h"

#include "engine/assets/resources.h"

namespace velmora {

namespace {
struct Entry {
    PrefabName name;
    const char* path;
};
// Rows are looked up by name, so their order is free.
constexpr Entry kCatalogue[] = {
    {PrefabName::BigRocket, "Weapons/Bigrocket"},
    {PrefabName::LaserShip1, "Weapons/Lasership1"},
    {PrefabName::LaserShip2, "Weapons/Lasership2"},
    {PrefabName::Asteroid1, "Weapons/Asteroid1"},
    {PrefabName::Asteroid2, "Weapons/Asteroid2"},
    {PrefabName::Asteroid3, "Weapons/Asteroid3"},
    {PrefabName::SmallRocket, "Weapons/Smallrocket"},
    {PrefabName::Warship1, "Weapons/Warship1"},
    {PrefabName::ShipShield, "Weapons/ShipShield2"},
    {PrefabName::ElectricBomb, "Weapons/ElectricBomb"},
    {PrefabName::MachineDragon, "Weapons/Cyber Twin Dragon"},
    {PrefabName::BaseEffectExplosion, "Effects/base explosion"},
    {PrefabName::BlackHole, "Weapons/BlackholePrefab"},
    {PrefabName::SmallMeteorite1, "Weapons/SmallMeteorite1"},
    {PrefabName::SmallMeteorite2, "Weapons/SmallMeteorite2"},
    {PrefabName::SmallMeteorite3, "Weapons/SmallMeteorite3"},
    {PrefabName::EffectThunderExplosion, "Effects/EffectThunderExplosion"},
    {PrefabName::Debris1, "Weapons/Debris1"},
    {PrefabName::Debris2, "Weapons/Debris2"},
    {PrefabName::EffectLaserDestroyShockWave, "Effects/EffectLaserDestroyShockWave"},
    {PrefabName::LaserShipDestroyPlanet, "Weapons/LasershipDestroy"},
    {PrefabName::EffectExplosionPlanet, "Effects/EffectExplosionPlanet"},
    {PrefabName::SpaceWorm, "Weapons/SpaceWorm"},
};
// Stops the build when the number of rows and kPrefabNameCount differ. Only the counts are
// compared, so each name must be listed exactly once.
static_assert(std::size(kCatalogue) == kPrefabNameCount);
}  // namespace

// A name that has no row gives an empty string, not null.
const char* PrefabsMgr::PathOf(PrefabName name) {
    for (auto& e : kCatalogue)
        if (e.name == name) return e.path;
    return "";
}

TemplateRef PrefabsMgr::PrefabInfo::ObjectPrefab() {
    // Only a successful load is remembered: after a null result the next call tries again. The
    // returned reference carries the path even when its pointer is null.
    if (!_prefab && resources) _prefab = resources->LoadTemplate(resoucePath);
    return TemplateRef{_prefab, resoucePath};
}

PrefabsMgr::PrefabsMgr(GameMgr* owner, Resources* _resources) : gameMgr(owner), resources(_resources) {
    for (auto& e : kCatalogue) dictPrefabs[e.name] = PrefabInfo{nullptr, e.path, resources};
    // The lists hold addresses of map entries, so the entries have to be filled in first and must
    // not be erased while the manager is in use.
    listAsteroid = {&dictPrefabs[PrefabName::Asteroid1], &dictPrefabs[PrefabName::Asteroid2],
                    &dictPrefabs[PrefabName::Asteroid3]};
    listSmallMeteorites = {&dictPrefabs[PrefabName::SmallMeteorite1],
                           &dictPrefabs[PrefabName::SmallMeteorite2],
                           &dictPrefabs[PrefabName::SmallMeteorite3]};
}

TemplateRef PrefabsMgr::GetPrefab(PrefabName _name) {
    // The constructor has entered each catalogued name, so for those operator[] finds an entry and
    // does not add one.
    return dictPrefabs[_name].ObjectPrefab();
}

TemplateRef PrefabsMgr::GetRandomAsteroid() {
    // The upper bound 3 is left out of the draw, giving 0 to 2, and must match the length of
    // listAsteroid. Unlike ObjectPrefab, this needs `resources` to be non-null, since the random
    // source comes from its world.
    return listAsteroid[static_cast<size_t>(resources->world().random().Range(0, 3))]->ObjectPrefab();
}

TemplateRef PrefabsMgr::GetRandomSmallMeteorite() {
    // The bound is tied to the three entries of listSmallMeteorites in the same way.
    return listSmallMeteorites[static_cast<size_t>(resources->world().random().Range(0, 3))]->ObjectPrefab();
}

}  // namespace velmora
