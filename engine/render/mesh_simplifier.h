#pragma once
// Fewer triangles for the same picture. A software rasteriser pays for every triangle it is handed,
// however small on screen, so a mesh made of many tiny ones (the planet's hull) is drawn from a
// simplified copy: edges collapse one by one onto one of their ends while the surface moves by
// about `maxError` at most (the bound is a quadric estimate: points of the original surface have
// been seen up to twice as far from the simplified one). Only original vertices remain, each with its own
// attributes, so normals stay exact where they are kept. The mesh's open edges stay where they are, so pieces
// cut from one surface (the hull's chunk groups) still meet edge to edge without cracks.
//
// Vertices at the same position are first made one, keeping the first one's attributes: pieces put
// together into one mesh (a group of hull chunks) then share their common edges, which can collapse
// like any other.
#include <cstddef>

#include "engine/render/mesh_data.h"

namespace velmora {

struct MeshSimplifyDef {
    float maxError = 0.01f;  // how far the surface may move, in the mesh's own units
    // Below this many triangles the copy is not worth making and the mesh stays as it is.
    std::size_t minTriangles = 16;
};

// Replaces `mesh` by its simplified copy, dropping vertices no triangle uses any more. Returns the
// number of triangles it now has.
std::size_t SimplifyMesh(MeshData& mesh, const MeshSimplifyDef& def = {});

}  // namespace velmora
