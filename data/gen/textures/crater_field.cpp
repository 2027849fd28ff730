/*
 * Scatters craters over a unit sphere and reads back their summed relief. The constructor files
 * each crater's index under every latitude band it can touch, so At searches one band and still
 * finds every crater in reach. Emboss is separate: it turns a finished height image into a light
 * factor per texel.
 */
#include "crater_field.h"

#include <algorithm>
#include <cmath>

namespace velmora::gen {
namespace {
constexpr float kPi = 3.14159265f;
constexpr float kReach = 2.2f;  // crater influence, in crater radii (rim and ejecta)
}  // namespace

CraterField::CraterField(Rng& rng, int count, float minRadius, float maxRadius) {
    for (int i = 0; i < count; ++i) {
        const float t = rng.Uniform();
        Crater c;
        c.dir = rng.Direction();
        // Cubing t favours small radii: between 0.01 and 0.16, t = 0.5 gives 0.01 * 16^0.125,
        // about 0.014.
        c.radius = minRadius * std::pow(maxRadius / minRadius, t * t * t);
        c.depth = rng.Uniform(0.6f, 1.0f);
        const int index = static_cast<int>(craters_.size());
        craters_.push_back(c);
        // young_ runs parallel to craters_. Each crater takes its random draws in a fixed order,
        // so adding or moving one changes the craters after it.
        young_.push_back(rng.Uniform() < 0.12f);
        const float polar = std::acos(std::clamp(c.dir.y, -1.0f, 1.0f));
        const float reach = c.radius * kReach;
        // Near a pole the range is cut at the end bucket, yet still covers the part of the crater
        // beyond the pole, which lies at smaller polar angles than its near side.
        const int b0 = std::clamp(static_cast<int>((polar - reach) / kPi * kBuckets), 0, kBuckets - 1);
        const int b1 = std::clamp(static_cast<int>((polar + reach) / kPi * kBuckets), 0, kBuckets - 1);
        for (int b = b0; b <= b1; ++b) buckets_[b].push_back(index);
    }
}

CraterSample CraterField::At(glm::vec3 dir) const {
    const float polar = std::acos(std::clamp(dir.y, -1.0f, 1.0f));
    const int b = std::clamp(static_cast<int>(polar / kPi * kBuckets), 0, kBuckets - 1);
    CraterSample s;
    for (int index : buckets_[b]) {
        const Crater& c = craters_[index];
        const float cosA = glm::dot(dir, c.dir);
        const float reach = c.radius * kReach;
        // Comparing cosines drops distant craters before the costlier acos. dir must have unit
        // length for this to be an angle.
        if (cosA < std::cos(reach)) continue;
        const float x = std::acos(std::min(cosA, 1.0f)) / c.radius;
        // A parabolic bowl, a raised rim just outside it, a blanket fading beyond.
        float h = 0.0f;
        if (x < 1.0f) {
            // The bowl runs from -0.9 at the centre to 0 at x = 1, where the rim term below peaks
            // at 0.45.
            h = (x * x - 1.0f) * 0.9f;
            s.floor = std::max(s.floor, 1.0f - x * x * x);
        }
        h += 0.45f * std::exp(-(x - 1.0f) * (x - 1.0f) / 0.04f);
        // Overlapping craters add their heights, while floor and ejecta keep the strongest value.
        // Relief grows with the radius, so large craters are also deeper.
        s.height += h * c.depth * c.radius * 12.0f;
        if (young_[index] && x > 0.8f) s.ejecta = std::max(s.ejecta, std::exp(-(x - 1.0f) * 1.6f) * 0.8f);
    }
    return s;
}

float Emboss(const std::vector<float>& heights, int width, int height, int x, int y, float strength) {
    auto h = [&](int xx, int yy) {
        // Columns wrap around the sphere, so -1 reads width - 1; rows stop at the poles.
        xx = (xx % width + width) % width;
        yy = std::clamp(yy, 0, height - 1);
        return heights[static_cast<std::size_t>(yy) * width + xx];
    };
    const float polar = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * kPi;
    // Columns crowd together towards the poles, so the east-west step shrinks with the sine. The
    // floor of 0.05 keeps the slope from blowing up there.
    const float stepX = std::max(std::sin(polar), 0.05f) * 2.0f * kPi / static_cast<float>(width);
    const float stepY = kPi / static_cast<float>(height);
    const float dx = (h(x + 1, y) - h(x - 1, y)) / (2.0f * stepX);
    const float dy = (h(x, y + 1) - h(x, y - 1)) / (2.0f * stepY);
    // Light from the upper left of the image: slopes facing it brighten.
    return std::clamp(1.0f + strength * (-dx - dy) * 0.01f, 0.35f, 1.6f);
}

}  // namespace velmora::gen
