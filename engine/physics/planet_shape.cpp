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
