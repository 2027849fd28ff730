/*
 * Turns seeds into repeatable random numbers and lattice noise. A Rng shuffles the permutation
 * table when a Noise is built; after that the table is only read, so rows drawn in parallel can
 * share one Noise. Gradient hashes the eight lattice corners around a point through that table and
 * blends them, and Fbm and Ridged sum it over octaves.
 */
#include "noise.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velmora::gen {

std::uint64_t Rng::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, and dividing by 2^24 keeps the default range below 1.
float Rng::Uniform(float a, float b) {
    return a + (b - a) * static_cast<float>(Next() >> 40) / 16777216.0f;
}

// Equal slices of height on a sphere have equal area, so a uniform y with a uniform angle favours
// no latitude.
glm::vec3 Rng::Direction() {
    const float y = Uniform(-1.0f, 1.0f);
    const float a = Uniform(0.0f, 6.28318531f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(a), y, r * std::sin(a)};
}

Noise::Noise(std::uint32_t seed) {
    std::iota(perm_.begin(), perm_.begin() + 256, 0);
    Rng rng(seed);
    for (int i = 255; i > 0; --i) std::swap(perm_[i], perm_[rng.Next() % static_cast<std::uint64_t>(i + 1)]);
    // A hash plus a corner index reaches at most 255 + 255 = 510, inside the doubled table.
    std::copy_n(perm_.begin(), 256, perm_.begin() + 256);
}

namespace {

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The twelve edge directions of a cube, four repeated to make sixteen, so a hash picks one with a
// mask instead of a division, and a table lookup instead of branches.
constexpr float kGrads[16][3] = {{1, 1, 0},  {-1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                 {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1},
                                 {1, 1, 0},  {-1, 1, 0},  {0, -1, 1}, {0, -1, -1}};

inline float Grad(int h, float x, float y, float z) {
    const float* g = kGrads[h & 15];
    return g[0] * x + g[1] * y + g[2] * z;
}

// The % operator keeps the sign of i, so negatives are shifted up: Wrap(-1, 6) is 5.
int Wrap(int i, int period) {
    if (period <= 0) return i;
    const int m = i % period;
    return m < 0 ? m + period : m;
}

}  // namespace

float Noise::Gradient(glm::vec3 p, int period) const {
    const int xf = static_cast<int>(std::floor(p.x)), yf = static_cast<int>(std::floor(p.y)),
              zf = static_cast<int>(std::floor(p.z));
    const float x = p.x - static_cast<float>(xf), y = p.y - static_cast<float>(yf),
                z = p.z - static_cast<float>(zf);
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    int x0 = xf & 255, x1 = (xf + 1) & 255, y0 = yf & 255, y1 = (yf + 1) & 255;
    // Keep the period at 256 or less, since the wrapped corners index the table directly. The z
    // axis doesn't repeat.
    if (period > 0) {
        x0 = Wrap(xf, period);
        x1 = Wrap(xf + 1, period);
        y0 = Wrap(yf, period);
        y1 = Wrap(yf + 1, period);
    }
    const int z0 = zf & 255, z1 = (zf + 1) & 255;
    const int a0 = perm_[x0], a1 = perm_[x1];
    const int b00 = perm_[a0 + y0], b01 = perm_[a0 + y1], b10 = perm_[a1 + y0], b11 = perm_[a1 + y1];
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float n000 = Grad(perm_[b00 + z0], x, y, z);
    const float n100 = Grad(perm_[b10 + z0], x - 1, y, z);
    const float n010 = Grad(perm_[b01 + z0], x, y - 1, z);
    const float n110 = Grad(perm_[b11 + z0], x - 1, y - 1, z);
    const float n001 = Grad(perm_[b00 + z1], x, y, z - 1);
    const float n101 = Grad(perm_[b10 + z1], x - 1, y, z - 1);
    const float n011 = Grad(perm_[b01 + z1], x, y - 1, z - 1);
    const float n111 = Grad(perm_[b11 + z1], x - 1, y - 1, z - 1);
    return lerp(lerp(lerp(n000, n100, u), lerp(n010, n110, u), v),
                lerp(lerp(n001, n101, u), lerp(n011, n111, u), v), w);
}

// Needs at least one octave, or the final division is 0 / 0.
float Noise::Fbm(glm::vec3 p, int octaves, float gain, int period) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Gradient(p, period);
        norm += amp;
        amp *= gain;
        // Offsetting each octave keeps the lattices of successive octaves from lining up.
        p = p * 2.0f + glm::vec3(19.1f, 7.7f, 3.3f);
        // Coordinates double each octave, so the period must double too for the sum to repeat over
        // the same distance.
        if (period > 0) period *= 2;
    }
    return sum / norm;
}

float Noise::Ridged(glm::vec3 p, int octaves, int period) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Zero crossings of the noise become the crests, and squaring narrows them.
        const float r = 1.0f - std::fabs(Gradient(p, period));
        sum += amp * r * r;
        norm += amp;
        amp *= 0.5f;
        p = p * 2.0f + glm::vec3(5.3f, 11.9f, 2.1f);
        if (period > 0) period *= 2;
    }
    return sum / norm;
}

}  // namespace velmora::gen
