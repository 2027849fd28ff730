#pragma once
// The solid the planet collider stands for, asked directly instead of through a mesh, so a carve is
// felt by the very next query. Every query is in world space.
#include <limits>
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
    // The point the rock is gathered around (the planet's middle), in world space.
    [[nodiscard]] virtual Vector3 Centre() const = 0;
    // The outward surface direction near point; by default the gradient of SignedDistance.
    [[nodiscard]] virtual Vector3 SurfaceNormal(Vector3 point) const;
    // How far SignedDistance is exact: a shape that stores its distance in a narrow band (the voxel
    // planet) reads no farther than this away from the rock, wherever the point is.
    [[nodiscard]] virtual float DistanceLimit() const { return std::numeric_limits<float>::infinity(); }
    // The gap between a ball and the rock (negative: it overlaps). Where the distance reading is cut
    // off at its limit, a ball wider than that is asked directly whether it overlaps.
    [[nodiscard]] float BallGap(Vector3 centre, float radius) const;
};

}  // namespace velmora
