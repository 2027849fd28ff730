#pragma once
// Small icons for the planet and sky choosers.
#include "image.h"

namespace velmora::gen {

struct PlanetIconDef {
    const Image* surface = nullptr;
    const Image* clouds = nullptr;  // drawn over the surface when given
    const Image* ring = nullptr;    // a ring strip (inner edge at x = 0) around the equator
    glm::vec3 atmosphere{0.0f};     // limb glow, black for none
    int size = 128;
};

// A lit disc of the planet on a transparent background.
[[nodiscard]] Image PlanetIcon(const PlanetIconDef& def);
// The middle of a sky, where its band of nebula crosses.
[[nodiscard]] Image SkyIcon(const Image& sky, int size);

}  // namespace velmora::gen
