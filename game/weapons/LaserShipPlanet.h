#pragma once
// The few ways a laser ship reaches the planet and the shields around it: casting its beam, carving
// and heating the planet, hurting a shield. Every ship goes through these and nothing else, so the
// ships know nothing of how the planet is kept.
#include <optional>

#include "engine/core/core.h"
#include "game/objects/Vocabulary.h"

namespace velmora::laser_ship {

// What a ship's beam met: a point on the planet's core, or on a shield (then `shield` is its object).
struct BeamHit {
    Vector3 point{0.0f};
    GameObject* shield = nullptr;
};

// Every ship's ray reaches this far.
inline constexpr float kBeamRange = 200.0f;

// The ray from the ship's position along its forward direction, against the planet's core and the
// shields. Nothing while there is no planet to hit.
[[nodiscard]] std::optional<BeamHit> CastBeam(const Transform& ship);
// A carving frame on the planet: a hole set empty with full strength, and a burn mark.
void Carve(World& world, Vector3 at, float radiusHole, PaintType paintType, float radiusSurface);
// Starts the planet's heating (it is ignored while the planet is already heating).
void HeatPlanet(World& world);
// Damage to the weapon whose shield the beam met.
void DamageShield(GameObject& shield, float damage);

}  // namespace velmora::laser_ship
