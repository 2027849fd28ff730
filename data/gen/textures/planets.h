#pragma once
// The planet surfaces, equirectangular in the sphere mapping of engine/paint/sphere_uv.h, and the
// rock of the carved hull. Each generator has its own fixed seed, so every build makes the same images.
#include "image.h"

namespace velmora::gen {

[[nodiscard]] Image MakeEarth(int width, int height);
[[nodiscard]] Image MakeEarthClouds(int width, int height);
[[nodiscard]] Image MakeMercury(int width, int height);
[[nodiscard]] Image MakeMars(int width, int height);
[[nodiscard]] Image MakePluto(int width, int height);
[[nodiscard]] Image MakeJupiter(int width, int height);
[[nodiscard]] Image MakeSaturn(int width, int height);
// The ring as a strip: x runs from the ring's inner edge (0) to its outer edge; rows are alike.
[[nodiscard]] Image MakeSaturnRing(int width, int height);
[[nodiscard]] Image MakeUranus(int width, int height);
[[nodiscard]] Image MakeNeptune(int width, int height);
[[nodiscard]] Image MakeVenus(int width, int height);
// Neutral rock that tiles in both directions, for the inside of craters.
[[nodiscard]] Image MakeRock(int size);

}  // namespace velmora::gen
