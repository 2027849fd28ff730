#pragma once
// Sky backgrounds: equirectangular star fields with nebula clouds, one colour scheme per index.
#include "image.h"

namespace velmora::gen {

inline constexpr int kSkyCount = 3;
[[nodiscard]] Image MakeSky(int index, int width, int height);

}  // namespace velmora::gen
