#pragma once
// The UI's shapes and icons: white on transparent (the UI tints them), drawn from signed distances
// with several samples per pixel so their edges stay smooth.
#include <string>
#include <utility>
#include <vector>

#include "image.h"

namespace velmora::gen {

// Every UI sprite with its file name (no extension), e.g. {"Panel", image}.
[[nodiscard]] std::vector<std::pair<std::string, Image>> MakeUISprites();

}  // namespace velmora::gen
