/*
 * Declares the shared enums with 32-bit storage and, for weapons, planets and paint types, a
 * compile-time table pairing values with their names. The two lookup functions declared at the end
 * walk such tables. A new member therefore has to be added to the enum, to its count constant
 * where there is one, and to its name table where there is one, together.
 */
#pragma once
// The words the whole game speaks. Every value indexes a table somewhere, so the numbers matter.
#include <cstdint>

#include "engine/core/fields.h"

namespace velmora {

enum class WeaponType : std::int32_t {
    None = 0,
    Laser = 1,
    BigRocket = 2,
    LaserShip1 = 3,
    Meteorite = 4,
    SmallRocket = 5,
    LaserShip2 = 6,
    ShipShield = 7,
    WarShip1 = 8,
    Bomb = 9,
    MachineDragon = 10,
    Blackhole = 11,
    MeteoriteShower = 12,
    Thunder = 13,
    SuperLaserShip = 14,
    SpaceWorm = 15,
};
// One past the highest value, None included; right only while the values run from 0 without gaps.
inline constexpr int kWeaponTypeCount = 16;

// Numbered by position from Earth = 0, so Mars is 2 and Venus 8. Inserting a member in the middle
// renumbers those after it.
enum class PlanetType : std::int32_t {
    Earth = 0,
    Mercury,
    Mars,
    Saturn,
    Uranus,
    Neptune,
    Pluto,
    Jupiter,
    Venus
};
inline constexpr int kPlanetTypeCount = 9;

// Numbered apart from WeaponType: BigRocket is 0 here and 2 there, so a value must not be cast
// from one to the other.
enum class PrefabName : std::int32_t {
    BigRocket = 0,
    LaserShip1,
    LaserShip2,
    Asteroid1,
    Asteroid2,
    Asteroid3,
    SmallRocket,
    Warship1,
    ShipShield,
    ElectricBomb,
    MachineDragon,
    BaseEffectExplosion,
    BlackHole,
    SmallMeteorite1,
    SmallMeteorite2,
    SmallMeteorite3,
    EffectThunderExplosion,
    Debris1,
    Debris2,
    EffectLaserDestroyShockWave,
    LaserShipDestroyPlanet,
    EffectExplosionPlanet,
    SpaceWorm,
};
inline constexpr int kPrefabNameCount = 23;

enum class PaintType : std::int32_t { PaintSphere = 0, PaintShape = 1 };

enum class PopupName : std::int32_t {
    UIHome = 0,
    UIGameplay = 1,
    PopupVideoNotAvailable = 2,
    PopupSettting = 3,
    PopupChangeWeapon = 4,
};

enum class CanvasType : std::int32_t {
    CanvasMainHome = 0,
    CanvasPopupHome = 1,
    CanvasGameplay = 2,
    CanvasPopupGameplay = 3,
    CanvasPopupGeneral = 4,
};

enum class TutorialType : std::int32_t { Classic = 0 };

// Names are matched by value, not by position, in the lookup, but code that picks a random entry
// sees exactly what is listed, None included.
template <>
struct EnumNames<WeaponType> {
    static constexpr std::pair<WeaponType, const char*> values[] = {
        {WeaponType::None, "None"},
        {WeaponType::Laser, "Laser"},
        {WeaponType::BigRocket, "BigRocket"},
        {WeaponType::LaserShip1, "LaserShip1"},
        {WeaponType::Meteorite, "Meteorite"},
        {WeaponType::SmallRocket, "SmallRocket"},
        {WeaponType::LaserShip2, "LaserShip2"},
        {WeaponType::ShipShield, "ShipShield"},
        {WeaponType::WarShip1, "WarShip1"},
        {WeaponType::Bomb, "Bomb"},
        {WeaponType::MachineDragon, "MachineDragon"},
        {WeaponType::Blackhole, "Blackhole"},
        {WeaponType::MeteoriteShower, "MeteoriteShower"},
        {WeaponType::Thunder, "Thunder"},
        {WeaponType::SuperLaserShip, "SuperLaserShip"},
        {WeaponType::SpaceWorm, "SpaceWorm"}};
};
template <>
struct EnumNames<PlanetType> {
    static constexpr std::pair<PlanetType, const char*> values[] = {
        {PlanetType::Earth, "Earth"},   {PlanetType::Mercury, "Mercury"}, {PlanetType::Mars, "Mars"},
        {PlanetType::Saturn, "Saturn"}, {PlanetType::Uranus, "Uranus"},   {PlanetType::Neptune, "Neptune"},
        {PlanetType::Pluto, "Pluto"},   {PlanetType::Jupiter, "Jupiter"}, {PlanetType::Venus, "Venus"}};
};
template <>
struct EnumNames<PaintType> {
    static constexpr std::pair<PaintType, const char*> values[] = {{PaintType::PaintSphere, "PaintSphere"},
                                                                   {PaintType::PaintShape, "PaintShape"}};
};

// The returned text is a string literal: it stays valid for the whole run and must not be freed.
[[nodiscard]] const char* WeaponTypeName(WeaponType w);
[[nodiscard]] const char* PlanetTypeName(PlanetType p);

}  // namespace velmora
