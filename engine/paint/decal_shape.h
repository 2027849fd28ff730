#pragma once
// The outline of a scorch splat: for every direction around the mark's centre, how far the burn
// reaches, as a fraction of the painter's radius. Lobes and a few long streaks make it read as a
// blast rather than a disc. Generated from a seed, so the same seed is the same shape.
#include <array>
#include <cstdint>

namespace velmora {

class DecalShape {
  public:
    static constexpr int kSamples = 256;

    explicit DecalShape(std::uint32_t seed = 1);

    // Reach in (0, 1] towards an angle in radians (any value; it wraps), measured from the mark's
    // +x axis towards its +y axis. The longest streak reaches exactly 1.
    [[nodiscard]] float At(float angle) const;
    [[nodiscard]] std::uint32_t Seed() const { return seed_; }

  private:
    std::uint32_t seed_;
    std::array<float, kSamples + 1> reach_{};  // one extra sample repeats the first for interpolation
};

}  // namespace velmora
