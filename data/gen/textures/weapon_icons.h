#pragma once
// The weapon bar's drawn icons: one drawing per weapon, white and greys on transparent, in the
// order of the weapon table (Laser first). The build replaces them with pictures of the weapons'
// models (data/gen/icons); they stay only where the game cannot get a renderer.
#include <string>
#include <utility>
#include <vector>

#include "image.h"

namespace velmora::gen {

// Every weapon icon with its file name (no extension), e.g. {"Weapon_Laser", image}.
[[nodiscard]] std::vector<std::pair<std::string, Image>> MakeWeaponIcons();

}  // namespace velmora::gen
