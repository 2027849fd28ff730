#include "engine/paint/burn_style.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

float SmoothStep(float e0, float e1, float x) {
    if (e1 <= e0) return x < e0 ? 0.0f : 1.0f;
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

bool BurnTexel(std::uint8_t* rgba, float t, float hardness, const BurnStyle& style, float grain) {
    if (!(t < 1.0f)) return false;
    const float h = std::clamp(hardness, 0.0f, 1.0f);
    const float hole = std::clamp(style.hole, 0.0f, 0.99f);

    // The hole's own edge: crisp when hard, a short melt when soft.
    const float edge = hole * (0.04f + 0.22f * (1.0f - h));
    const float open = SmoothStep(hole - edge, hole, t);  // 0 fully open, 1 surface kept

    // Position across the rim, 0 at the hole and 1 at the radius.
    const float s = std::max(0.0f, (t - hole) / (1.0f - hole));
    float soot = 1.0f - SmoothStep(0.85f * h, 1.0f, s);
    soot *= 1.0f - style.grain * grain;
    const float glow = 1.0f - SmoothStep(0.0f, std::max(style.emberReach, 1e-3f), s);
    const glm::vec3 burn = glm::mix(style.soot, style.ember, glow * (0.6f + 0.4f * grain)) * 255.0f;

    const glm::vec3 current{rgba[0], rgba[1], rgba[2]};
    const glm::vec3 colour = glm::mix(current, burn, soot);
    const float alpha = std::min(static_cast<float>(rgba[3]), open * 255.0f);

    const std::uint8_t out[4] = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b),
                                 std::min(rgba[3], ToByte(alpha))};
    const bool changed = out[0] != rgba[0] || out[1] != rgba[1] || out[2] != rgba[2] || out[3] != rgba[3];
    std::copy_n(out, 4, rgba);
    return changed;
}

}  // namespace velmora
