#include "engine/physics/planet_shape.h"

namespace velmora {

Vector3 PlanetShape::SurfaceNormal(Vector3 p) const {
    // Central differences over a step small against a crater, large against float noise.
    constexpr float h = 0.05f;
    Vector3 g{SignedDistance(p + Vector3{h, 0, 0}) - SignedDistance(p - Vector3{h, 0, 0}),
              SignedDistance(p + Vector3{0, h, 0}) - SignedDistance(p - Vector3{0, h, 0}),
              SignedDistance(p + Vector3{0, 0, h}) - SignedDistance(p - Vector3{0, 0, h})};
    return Normalized(g);
}

}  // namespace velmora

namespace velmora {

float PlanetShape::BallGap(Vector3 centre, float radius) const {
    float sd = SignedDistance(centre);
    float gap = sd - radius;
    if (gap > 0.0f) return gap;
    float limit = DistanceLimit();
    // A cut-off reading says only "at least this far": the ball may still be clear of the rock.
    if (sd >= limit * 0.999f && !SphereOverlapsSolid(centre, radius)) return 2e-3f;
    return gap;
}

}  // namespace velmora
