#pragma once
// The creatures' sounds: the mechanical dragon's roar and head beams, the worm's grinding.
#include "synth.h"

namespace velmora::sounds {

[[nodiscard]] Sound DragonRoar();
[[nodiscard]] Sound DragonBeam();
[[nodiscard]] Sound WormGrind();

}  // namespace velmora::sounds
