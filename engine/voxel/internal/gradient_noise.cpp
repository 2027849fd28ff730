/*
 * Turns a seed into a shuffled table of the bytes 0..255, then evaluates noise by hashing the
 * eight lattice corners around a point through that table and blending their gradients. The table
 * is filled once in the constructor and only read afterwards, so sampling has no other state. The
 * layered version calls the single-layer one at doubling frequencies.
 */
#include "engine/voxel/internal/gradient_noise.h"

#include <cmath>
#include <numeric>

namespace velmora::voxel {
namespace {

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring lattice cells join without
// creases; Fade(0.5) is 0.5.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Grad(std::uint8_t hash, float x, float y, float z) {
    // Twelve edge directions of a cube (four repeated), as in classic gradient noise.
    switch (hash & 15) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x + z;
        case 5:
            return -x + z;
        case 6:
            return x - z;
        case 7:
            return -x - z;
        case 8:
            return y + z;
        case 9:
            return -y + z;
        case 10:
            return y - z;
        case 11:
            return -y - z;
        case 12:
            return x + y;
        case 13:
            return -y + z;
        case 14:
            return -x + y;
        default:
            return -y - z;
    }
}

}  // namespace

GradientNoise::GradientNoise(std::uint32_t seed) {
    std::array<std::uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), std::uint8_t{0});
    // A small explicit generator keeps the planet identical across standard libraries.
    std::uint64_t state = 0x9E3779B97F4A7C15ull ^ seed;
    // The seed changes only the low 32 bits, so the state starts non-zero; from zero these shifts
    // would yield zero forever.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 255; i > 0; --i) {
        const int j = static_cast<int>(next() % static_cast<std::uint64_t>(i + 1));
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
    }
    // The second copy lets At add a coordinate up to 255 and 1 to a table value: 255 + 255 + 1 =
    // 511 needs no wrap.
    for (std::size_t i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

float GradientNoise::At(glm::vec3 p) const {
    const glm::vec3 f = glm::floor(p);
    // The mask also wraps negatives (-1 becomes 255), so the field repeats every 256 units.
    const int X = static_cast<int>(f.x) & 255;
    const int Y = static_cast<int>(f.y) & 255;
    const int Z = static_cast<int>(f.z) & 255;
    const float x = p.x - f.x;
    const float y = p.y - f.y;
    const float z = p.z - f.z;
    const float u = Fade(x);
    const float v = Fade(y);
    const float w = Fade(z);
    auto h = [this](int i) { return perm_[static_cast<std::size_t>(i)]; };
    const int A = h(X) + Y, AA = h(A) + Z, AB = h(A + 1) + Z;
    const int B = h(X + 1) + Y, BA = h(B) + Z, BB = h(B + 1) + Z;
    auto lerp = [](float t, float a, float b) { return a + t * (b - a); };
    return lerp(w,
                lerp(v, lerp(u, Grad(h(AA), x, y, z), Grad(h(BA), x - 1, y, z)),
                     lerp(u, Grad(h(AB), x, y - 1, z), Grad(h(BB), x - 1, y - 1, z))),
                lerp(v, lerp(u, Grad(h(AA + 1), x, y, z - 1), Grad(h(BA + 1), x - 1, y, z - 1)),
                     lerp(u, Grad(h(AB + 1), x, y - 1, z - 1), Grad(h(BB + 1), x - 1, y - 1, z - 1))));
}

float GradientNoise::Fractal(glm::vec3 p, int octaves) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * At(p);
        norm += amplitude;
        amplitude *= 0.5f;
        p *= 2.0f;
    }
    // Dividing by the summed amplitudes keeps one layer's range: three octaves divide by 1.75.
    // Zero octaves give 0.
    return norm > 0.0f ? sum / norm : 0.0f;
}

}  // namespace velmora::voxel
