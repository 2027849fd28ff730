/*
 * Builds a closed outline from random waves and streaks, then answers how far it reaches in a
 * given direction. The constructor does the costly work once, filling a table scaled so that its
 * largest sample is 1. At then wraps the angle and blends the two nearest samples.
 */
#include "engine/paint/decal_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/sphere_uv.h"

namespace velmora {
namespace {

// Small deterministic generator: the shape must not depend on any shared random source.
struct SplitMix {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 24 bits fit a float exactly, so the fraction stays below 1.
    float Uniform(float a, float b) { return a + (b - a) * static_cast<float>(Next() >> 40) / 16777216.0f; }
};

// Shorter way round between two angles: 0.1 and 6.2 are 6.1 apart, which becomes about 0.18.
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), kSphereTwoPi);
    return d > kSpherePi ? kSphereTwoPi - d : d;
}

}  // namespace

DecalShape::DecalShape(std::uint32_t seed) : seed_(seed) {
    SplitMix rng{seed * 0x2545F4914F6CDD1Dull + 0x1234567ull};
    struct Lobe {
        float amplitude, phase;
    };
    std::array<Lobe, 6> lobes{};
    for (std::size_t k = 0; k < lobes.size(); ++k) {
        lobes[k] = {rng.Uniform(0.03f, 0.10f) / std::sqrt(static_cast<float>(k + 1)),
                    rng.Uniform(0, kSphereTwoPi)};
    }
    struct Streak {
        float angle, width, length;
    };
    const int streakCount = 5 + static_cast<int>(rng.Next() % 5);
    std::array<Streak, 10> streaks{};
    for (int i = 0; i < streakCount; ++i) {
        streaks[i] = {rng.Uniform(0, kSphereTwoPi), rng.Uniform(0.05f, 0.16f), rng.Uniform(0.12f, 0.38f)};
    }

    float longest = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
        const float a = kSphereTwoPi * static_cast<float>(i) / kSamples;
        float r = 0.62f;
        for (std::size_t k = 0; k < lobes.size(); ++k) {
            // Whole numbers of waves per turn make the outline meet itself at angle 0.
            r += lobes[k].amplitude * std::cos(static_cast<float>(k + 2) * a + lobes[k].phase);
        }
        for (int s = 0; s < streakCount; ++s) {
            const float g = AngleGap(a, streaks[s].angle) / streaks[s].width;
            r += streaks[s].length * std::exp(-g * g);
        }
        reach_[i] = r;
        longest = std::max(longest, r);
    }
    // The floor of 0.3 also keeps At above zero, which PaintSphereMark relies on when it divides
    // by it.
    for (int i = 0; i < kSamples; ++i) reach_[i] = std::clamp(reach_[i] / longest, 0.3f, 1.0f);
    reach_[kSamples] = reach_[0];
}

float DecalShape::At(float angle) const {
    float f = angle / kSphereTwoPi;
    f -= std::floor(f);
    const float pos = f * kSamples;
    // A tiny negative angle can round f up to 1; the cap then reads the repeated last sample
    // instead of running past the table.
    const int i = std::min(static_cast<int>(pos), kSamples - 1);
    const float w = pos - static_cast<float>(i);
    return reach_[i] + (reach_[i + 1] - reach_[i]) * w;
}

}  // namespace velmora
