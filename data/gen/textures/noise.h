#pragma once
// Deterministic noise for the generated textures: a seeded random source and 3D gradient noise
// with fractal sums. Planets sample it at sphere directions, so their textures have no seam.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace velmora::gen {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t Next();
    float Uniform(float a = 0.0f, float b = 1.0f);  // [a, b)
    glm::vec3 Direction();                          // uniform on the unit sphere

  private:
    std::uint64_t state_;
};

class Noise {
  public:
    explicit Noise(std::uint32_t seed);

    // Gradient noise, about [-1, 1]. A non-zero period repeats it every `period` units on x and y,
    // for textures that must tile.
    [[nodiscard]] float Gradient(glm::vec3 p, int period = 0) const;
    // Fractal sum of octaves, normalised to about [-1, 1].
    [[nodiscard]] float Fbm(glm::vec3 p, int octaves, float gain = 0.5f, int period = 0) const;
    // Ridges (1 on a ridge line, falling towards 0), for cracks and dust lanes.
    [[nodiscard]] float Ridged(glm::vec3 p, int octaves, int period = 0) const;

  private:
    // The permutation twice over, so corner hashes need no masking beyond the first index.
    std::array<std::uint8_t, 512> perm_{};
};

}  // namespace velmora::gen
