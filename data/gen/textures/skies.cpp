/*
 * Paints a sky in two layers: a smooth nebula worked out per direction, then thousands of stars
 * added on top. Each scheme's seed drives both the noise and the star positions, and its plane
 * gives both layers the same band. Light adds up without a limit while drawing and is clamped once
 * at the end.
 */
#include "skies.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/sphere_uv.h"
#include "noise.h"

namespace velmora::gen {
namespace {

struct SkyScheme {
    std::uint32_t seed;
    glm::vec3 a, b, highlight;  // the nebula's two colours and the glow of its densest knots
    glm::vec3 plane;            // normal of the band the nebula and the Milky Way follow
};

// Needs a full row for each of the kSkyCount skies: a missing one would be zero-filled, and a zero
// plane can't be normalised.
const SkyScheme kSchemes[kSkyCount] = {
    {11001, Rgb(0x5a2a9a), Rgb(0xd0408e), Rgb(0xffc0e8), {0.25f, 0.9f, 0.2f}},
    {11002, Rgb(0x107a78), Rgb(0x3fb070), Rgb(0xf0d070), {-0.5f, 0.8f, 0.1f}},
    {11003, Rgb(0xb02818), Rgb(0xe8782a), Rgb(0xffe0a0), {0.1f, 0.7f, -0.45f}},
};

glm::vec3 Nebula(const Noise& n, const SkyScheme& s, glm::vec3 d) {
    const glm::vec3 w(n.Fbm(d * 1.4f, 4), n.Fbm(d * 1.4f + glm::vec3(8.1f), 4),
                      n.Fbm(d * 1.4f + glm::vec3(3.7f), 4));
    const glm::vec3 p = d * 1.3f + w * 0.9f;
    // 1 on the band's plane, falling to about 0.37 at 30 degrees from it.
    const float band = std::exp(-std::pow(glm::dot(d, glm::normalize(s.plane)) / 0.5f, 2.0f));
    float density = SmoothStep(-0.15f, 0.55f, n.Fbm(p, 6, 0.55f) + 0.35f * band - 0.1f);
    density = std::pow(density, 1.6f);
    const float dust = std::pow(n.Ridged(p * 1.7f + glm::vec3(2.0f), 4), 5.0f);
    density *= 1.0f - 0.75f * dust;
    const float hue = SmoothStep(-0.3f, 0.3f, n.Fbm(p * 0.8f + glm::vec3(40.0f), 3));
    glm::vec3 c = glm::mix(s.a, s.b, hue) * density * 0.85f;
    // The fourth power keeps the glow to the densest knots: density 1 adds half the highlight, 0.5
    // only about 3% of it.
    c += s.highlight * std::pow(density, 4.0f) * 0.5f;
    // Faint glow of unresolved stars along the band.
    c += glm::vec3(0.05f, 0.05f, 0.07f) * band * (0.6f + 0.4f * n.Fbm(d * 8.0f, 3));
    return c + glm::vec3(0.004f, 0.005f, 0.012f);
}

glm::vec3 StarColour(float t) {
    static const Ramp ramp{
        {{0.0f, Rgb(0xa8c0ff)}, {0.35f, Rgb(0xe8eeff)}, {0.65f, Rgb(0xfff4e0)}, {1.0f, Rgb(0xffc890)}}};
    return ramp(t);
}

// Adds a round star at a direction: wider in x towards the poles, as the map stretches there.
void DrawStar(Image& img, glm::vec3 dir, float size, glm::vec3 colour, bool spikes) {
    const glm::vec2 uv = SphereUV(dir);
    const float cx = uv.x * static_cast<float>(img.width), cy = uv.y * static_cast<float>(img.height);
    // One over the cosine of the latitude, capped at 50 because it grows without bound at the
    // poles.
    const float stretch = 1.0f / std::max(std::sqrt(std::max(0.0f, 1.0f - dir.y * dir.y)), 0.02f);
    const float sigma = size;
    const int ry = static_cast<int>(std::ceil(sigma * 3.0f)) + (spikes ? 6 : 0);
    const int rx = std::min(static_cast<int>(std::ceil(static_cast<float>(ry) * stretch)), img.width / 2);
    for (int y = static_cast<int>(cy) - ry; y <= static_cast<int>(cy) + ry; ++y) {
        if (y < 0 || y >= img.height) continue;
        for (int x = static_cast<int>(cx) - rx; x <= static_cast<int>(cx) + rx; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / stretch,
                        dy = static_cast<float>(y) + 0.5f - cy;
            float g = std::exp(-(dx * dx + dy * dy) / (2.0f * sigma * sigma));
            if (spikes) {
                g += 0.35f * std::exp(-std::fabs(dx) * 1.2f - dy * dy * 3.0f) +
                     0.35f * std::exp(-std::fabs(dy) * 1.2f - dx * dx * 3.0f);
            }
            if (g < 0.003f) continue;
            // Stars crossing the left or right edge continue on the other side: with a width of
            // 2048, column -3 becomes 2045.
            glm::vec4& p = img.At(((x % img.width) + img.width) % img.width, y);
            p += glm::vec4(colour * g, 0.0f);
        }
    }
}

}  // namespace

Image MakeSky(int index, int width, int height) {
    const SkyScheme& s = kSchemes[std::clamp(index, 0, kSkyCount - 1)];
    const Noise n(s.seed);
    // Clouds are soft, so they are worked out at half size and enlarged; stars are drawn sharp.
    Image clouds(width / 2, height / 2);
    ForEachTexel(clouds, [&](int, int, glm::vec3 d) { return glm::vec4(Nebula(n, s, d), 1.0f); });
    Image sky(width, height);
    ParallelRows(height, [&](int y) {
        for (int x = 0; x < width; ++x) sky.At(x, y) = clouds.Sample(TexelCentreUV(x, y, width, height));
    });

    Rng rng(s.seed + 7);
    const glm::vec3 plane = glm::normalize(s.plane);
    const int stars = width * height / 300;
    // Runs serially, because stars may overlap in the same texels and the order of random draws
    // fixes the picture.
    for (int i = 0; i < stars; ++i) {
        glm::vec3 dir = rng.Direction();
        // A third of the stars crowd towards the band.
        if (i % 3 == 0) dir = glm::normalize(dir - plane * glm::dot(dir, plane) * rng.Uniform(0.6f, 0.95f));
        // The seventh power makes most stars faint: a draw of 0.5 gives 0.008. Spikes need a draw
        // above about 0.96, some 4% of stars.
        const float mag = std::pow(rng.Uniform(), 7.0f);
        const float size = 0.4f + 1.0f * mag;
        const float bright = 0.12f + 2.0f * mag;
        DrawStar(sky, dir, size, StarColour(rng.Uniform()) * bright, mag > 0.75f);
    }
    // Clamping only now lets overlapping stars and nebula add up first.
    for (glm::vec4& p : sky.px) p = glm::vec4(glm::min(glm::vec3(p), glm::vec3(1.0f)), 1.0f);
    return sky;
}

}  // namespace velmora::gen
