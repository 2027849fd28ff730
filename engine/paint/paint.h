#pragma once
// Mesh painting: textured spheres (the planet surfaces) that weapons burn open where they hit.
//
//   PaintableTexture  the RGBA image with its untouched original and the rectangles to re-upload
//   SpherePainter     a round burn of a radius around the hit
//   DecalPainter      a shaped scorch splat, oriented by the hit's rotation
//   PaintTarget       a texture on a sphere placed in the world
//   SphereUV/SphereDir the mapping between sphere directions and texture coordinates
#include "engine/paint/burn_style.h"
#include "engine/paint/decal_painter.h"
#include "engine/paint/decal_shape.h"
#include "engine/paint/paint_target.h"
#include "engine/paint/paintable_texture.h"
#include "engine/paint/painter.h"
#include "engine/paint/sphere_painter.h"
#include "engine/paint/sphere_uv.h"
#include "engine/paint/texel_rect.h"
