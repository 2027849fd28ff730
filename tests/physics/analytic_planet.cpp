/*
 * Builds every query on SignedDistance, which cuts the carved balls out of the rock, so overlaps
 * and ray marches follow the newest carve.
 */
#include "analytic_planet.h"

#include <algorithm>

namespace velmora::test {

float AnalyticPlanet::SignedDistance(Vector3 p) const {
    float d = glm::length(p - centre_) - radius_;
    // Max keeps only rock outside the hole. At (0,7,0), a radius 10 ball with a radius 3 hole at
    // (0,10,0) gives max(-3, 0) = 0, the crater floor.
    for (const Hole& h : holes_) d = std::max(d, h.radius - glm::length(p - h.centre));
    return d;
}

bool AnalyticPlanet::SphereOverlapsSolid(Vector3 centre, float radius) const {
    return SignedDistance(centre) < radius;
}

std::optional<PlanetRayHit> AnalyticPlanet::Raycast(Vector3 origin, Vector3 direction,
                                                    float maxDistance) const {
    // Sphere tracing: the distance bound never overshoots the surface.
    float s = 0.0f;
    for (int i = 0; i < 512 && s <= maxDistance; ++i) {
        Vector3 p = origin + direction * s;
        float d = SignedDistance(p);
        if (d < 1e-4f) return PlanetRayHit{p, SurfaceNormal(p), s};
        s += std::max(d, 1e-4f);
    }
    return std::nullopt;
}

}  // namespace velmora::test
