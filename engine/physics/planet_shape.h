#pragma once
// The solid the planet collider stands for, asked directly instead of through a mesh, so a carve is
// felt by the very next query. Every query is in world space.
#include <optional>

#include "engine/core/math.h"

namespace velmora {

struct PlanetRayHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // unit, pointing out of the rock
    float distance = 0.0f;
};

class PlanetShape {
  public:
    virtual ~PlanetShape() = default;
    // direction is unit length; the first rock surface within maxDistance of origin.
    [[nodiscard]] virtual std::optional<PlanetRayHit> Raycast(Vector3 origin, Vector3 direction,
                                                              float maxDistance) const = 0;
    // True when any part of the ball is rock, a ball buried in the rock included.
    [[nodiscard]] virtual bool SphereOverlapsSolid(Vector3 centre, float radius) const = 0;
    // Negative inside the rock; close to the distance to the surface in world units near it, and it
    // never says "farther" than the surface really is (bodies step by it).
    [[nodiscard]] virtual float SignedDistance(Vector3 point) const = 0;
    // The outward surface direction near point; by default the gradient of SignedDistance.
    [[nodiscard]] virtual Vector3 SurfaceNormal(Vector3 point) const;
};

}  // namespace velmora
