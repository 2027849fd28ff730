#pragma once
// A planet made of formulas: a ball of rock, minus the balls carved out of it. Exact, so the tests
// can say where the surface is after every carve.
#include <vector>

#include "engine/physics/planet_shape.h"

namespace velmora::test {

class AnalyticPlanet : public PlanetShape {
  public:
    AnalyticPlanet(Vector3 centre, float radius) : centre_(centre), radius_(radius) {}

    void Carve(Vector3 centre, float radius) { holes_.push_back({centre, radius}); }

    [[nodiscard]] std::optional<PlanetRayHit> Raycast(Vector3 origin, Vector3 direction,
                                                      float maxDistance) const override;
    [[nodiscard]] bool SphereOverlapsSolid(Vector3 centre, float radius) const override;
    [[nodiscard]] float SignedDistance(Vector3 point) const override;
    [[nodiscard]] Vector3 Centre() const override { return centre_; }

  private:
    struct Hole {
        Vector3 centre;
        float radius;
    };
    Vector3 centre_;
    float radius_;
    std::vector<Hole> holes_;
};

}  // namespace velmora::test
