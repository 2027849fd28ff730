#pragma once
// A see-through painted surface (a planet's clouds) is drawn blended: wherever its texture is fully
// clear a triangle adds nothing to the frame, yet a software rasteriser shades every one of its
// pixels. Painting only ever lowers a texel's alpha and clearing brings back the original, so a
// triangle over texels that are clear in the original stays clear for good and can be left out.
#include <cstdint>
#include <optional>

#include "engine/render/mesh_data.h"

namespace velmora {

class PaintableTexture;

// The mesh without the triangles every texel of whose uv bounds, grown by the texel on each side
// bilinear filtering also reads (wrapping round both ways), has zero alpha in `texture`'s
// original. Nothing when no triangle can go.
[[nodiscard]] std::optional<MeshData> WithoutClearTriangles(const MeshData& mesh,
                                                            const PaintableTexture& texture);

}  // namespace velmora
