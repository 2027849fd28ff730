#pragma once
// How a mark burns the surface: an opened middle where the carved hull shows through, a glowing
// ember ring at the hole's edge and charred soot fading out to the mark's radius.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>

namespace velmora {

struct BurnStyle {
    glm::vec3 soot{0.075f, 0.055f, 0.045f};  // charred rock, linear 0..1
    glm::vec3 ember{0.60f, 0.19f, 0.05f};    // still-hot rim next to the hole
    float hole = 0.6f;                       // inner fraction of the radius opened to the hull
    float emberReach = 0.35f;                // fraction of the rim, from the hole outwards, that glows
    float grain = 0.18f;                     // soot grain, so a burn is not a flat disc
};

// Burns RGBA8 texels for one mark of a given hardness and style. Everything that depends only on
// the mark is worked out once here, so a mark covering thousands of texels pays for it once; the
// per-texel work is inline for the painters' loops.
class BurnBrush {
  public:
    BurnBrush(float hardness, const BurnStyle& style)
        : h_(std::clamp(hardness, 0.0f, 1.0f)),
          hole_(std::clamp(style.hole, 0.0f, 0.99f)),
          rim_(1.0f - hole_),
          grain_(style.grain),
          soot_(style.soot),
          ember_(style.ember),
          open_(hole_ - hole_ * (0.04f + 0.22f * (1.0f - h_)), hole_),
          sootFade_(0.85f * h_, 1.0f),
          glow_(0.0f, std::max(style.emberReach, 1e-3f)) {}

    // Burns one texel lying at normalised distance t from the mark's centre (0 centre, 1 edge).
    // Alpha only ever drops and the colour only moves towards the burn, so marks accumulate and
    // repeating one is stable. grain in [0, 1) is a per-texel random value. Returns true when the
    // texel changed.
    bool Burn(std::uint8_t* rgba, float t, float grain) const {
        if (!(t < 1.0f)) return false;
        const float open = open_.At(t);  // 0 fully open, 1 surface kept (the hole's own edge)
        // Position across the rim, 0 at the hole and 1 at the radius.
        const float s = std::max(0.0f, (t - hole_) / rim_);
        float soot = 1.0f - sootFade_.At(s);
        soot *= 1.0f - grain_ * grain;
        const float glow = 1.0f - glow_.At(s);
        const glm::vec3 burn = glm::mix(soot_, ember_, glow * (0.6f + 0.4f * grain)) * 255.0f;

        const glm::vec3 current{rgba[0], rgba[1], rgba[2]};
        const glm::vec3 colour = glm::mix(current, burn, soot);
        const float alpha = std::min(static_cast<float>(rgba[3]), open * 255.0f);

        const std::uint8_t out[4] = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b),
                                     std::min(rgba[3], ToByte(alpha))};
        const bool changed = out[0] != rgba[0] || out[1] != rgba[1] || out[2] != rgba[2] || out[3] != rgba[3];
        std::copy_n(out, 4, rgba);
        return changed;
    }

    // Burns up to four neighbouring texels at once, rgba[0..15]: texel k (bit k of `lanes`) as
    // Burn(rgba + 4 * k, t[k], grain[k]) would, to the bit; texels whose bit is clear are left as
    // they are. Returns the bits of the texels that changed.
    unsigned BurnFour(std::uint8_t* rgba, const float* t, const float* grain, unsigned lanes) const;

  private:
    // A smooth step from e0 to e1 (a hard step at e0 when e1 <= e0).
    struct Step {
        Step(float from, float to) : e0(from), width(to - from), hard(to <= from) {}
        [[nodiscard]] float At(float x) const {
            if (hard) return x < e0 ? 0.0f : 1.0f;
            const float t = std::clamp((x - e0) / width, 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        }
        float e0;
        float width;
        bool hard;
    };
    static std::uint8_t ToByte(float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
    }

    float h_;
    float hole_;
    float rim_;
    float grain_;
    glm::vec3 soot_;
    glm::vec3 ember_;
    Step open_;
    Step sootFade_;
    Step glow_;
};

// Burns one texel with a brush made for it alone (see BurnBrush::Burn). hardness 1 keeps the soot
// dense up to a crisp edge, 0 fades it softly from the hole to the radius.
bool BurnTexel(std::uint8_t* rgba, float t, float hardness, const BurnStyle& style, float grain);

}  // namespace velmora
