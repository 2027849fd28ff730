#pragma once
// Craters scattered over a sphere, read back as a height at any direction. Craters are bucketed
// by latitude so a texel only looks at the few that can reach it.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "noise.h"

namespace velmora::gen {

struct Crater {
    glm::vec3 dir{0, 0, 1};
    float radius = 0.05f;  // radians
    float depth = 1.0f;
};

struct CraterSample {
    float height = 0.0f;  // bowls below zero, rims above
    float floor = 0.0f;   // 1 inside a bowl, for darker crater floors
    float ejecta = 0.0f;  // bright blanket around the youngest craters
};

class CraterField {
  public:
    // count craters with radii between minRadius and maxRadius (many small, few large).
    CraterField(Rng& rng, int count, float minRadius, float maxRadius);
    [[nodiscard]] CraterSample At(glm::vec3 dir) const;

  private:
    static constexpr int kBuckets = 64;
    std::vector<Crater> craters_;
    std::vector<bool> young_;
    std::array<std::vector<int>, kBuckets> buckets_;
};

// Light factor of a height field from its slope, lit from the upper left. Heights are per texel of
// an equirectangular width x height image; strength scales the relief.
[[nodiscard]] float Emboss(const std::vector<float>& heights, int width, int height, int x, int y,
                           float strength);

}  // namespace velmora::gen
