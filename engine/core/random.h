#pragma once
// The one seedable random source. Integer ranges exclude their upper bound (a == b gives a);
// float ranges include both bounds.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace velmora {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    [[nodiscard]] std::uint64_t seed() const { return seed_; }

    // [a, b): b excluded; a >= b gives a.
    int Range(int a, int b);
    // [a, b]: both included.
    float Range(float a, float b);
    // A float in [0, 1].
    float Value();
    // Uniform in the unit ball (length <= 1).
    Vector3 InsideUnitSphere();
    // Uniform in the unit disc.
    Vector2 InsideUnitCircle();
    // Uniform on the unit sphere's surface.
    Vector3 OnUnitSphere();

  private:
    std::mt19937_64 engine_;
    std::uint64_t seed_ = 1;
};

}  // namespace velmora
