#pragma once
// How a mark burns the surface: an opened middle where the carved hull shows through, a glowing
// ember ring at the hole's edge and charred soot fading out to the mark's radius.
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

// Burns one RGBA8 texel lying at normalised distance t from the mark's centre (0 centre, 1 edge).
// Alpha only ever drops and the colour only moves towards the burn, so marks accumulate and
// repeating one is stable. hardness 1 keeps the soot dense up to a crisp edge, 0 fades it softly
// from the hole to the radius. grain in [0, 1) is a per-texel random value. Returns true when
// the texel changed.
bool BurnTexel(std::uint8_t* rgba, float t, float hardness, const BurnStyle& style, float grain);

}  // namespace velmora
