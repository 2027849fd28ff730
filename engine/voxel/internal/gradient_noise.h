#pragma once
// Seeded 3D gradient noise: smooth, about -1..1, the same field for the same seed on every machine.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace velmora::voxel {

class GradientNoise {
  public:
    explicit GradientNoise(std::uint32_t seed);
    [[nodiscard]] float At(glm::vec3 p) const;
    // Sum of `octaves` layers, each twice the frequency and half the amplitude of the one before.
    [[nodiscard]] float Fractal(glm::vec3 p, int octaves) const;

  private:
    std::array<std::uint8_t, 512> perm_{};
};

}  // namespace velmora::voxel
