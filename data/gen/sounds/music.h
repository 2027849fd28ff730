#pragma once
// The game's music: two ambient loops and the two end-of-level stingers.
#include "synth.h"

namespace velmora::sounds {

[[nodiscard]] Sound HomeMusic();      // loops
[[nodiscard]] Sound GameplayMusic();  // loops
[[nodiscard]] Sound WinStinger();
[[nodiscard]] Sound LoseStinger();

}  // namespace velmora::sounds
