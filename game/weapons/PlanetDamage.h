#pragma once
// The planet as the weapons see it: the things a weapon can do to it. The planet manager
// registers itself as this world service while it lives, so weapons reach the planet through
// `world()->Service<PlanetDamage>()` and never through the planet manager's class.
#include "engine/core/math.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/Vocabulary.h"

namespace velmora {

// One hit on the planet: the hole carved in the rock and the mark left on the painted surface.
struct PlanetHit {
    Vector3 pos{0.0f};
    // The hole's radius in world units.
    float radiusHole = 1.0f;
    // How many carves the hit makes (a drill goes one step deeper with each).
    int power = 1;
    int voxelModify = static_cast<int>(VoxelModifyMode::Set);
    // Which painter marks the surface, the mark's radius and how hard its edge is.
    PaintType paintType = PaintType::PaintShape;
    float radiusSurface = 1.0f;
    float hardness = 1.0f;
};

class PlanetDamage {
  public:
    virtual ~PlanetDamage() = default;
    // Carves and marks `power` times at once, all at the point.
    virtual void Carve(const PlanetHit& hit) = 0;
    // A hit of power 1 carves at once; a stronger one drills towards the planet's centre, one step
    // per frame starting in this one.
    virtual void Drill(const PlanetHit& hit) = 0;
    // Wipes the painted marks in a circle of `radiusSurface` around the point.
    virtual void ClearSurface(Vector3 pos, PaintType paintType, float radiusSurface, float hardness) = 0;
    // Starts the planet's heating, which ends in its explosion; ignored while it is heating already
    // or has exploded.
    virtual void Heat() = 0;

  protected:
    PlanetDamage() = default;
    PlanetDamage(const PlanetDamage&) = default;
    PlanetDamage& operator=(const PlanetDamage&) = default;
};

}  // namespace velmora
