#pragma once
// Marching cubes over one chunk. The triangulation table is derived at start-up from one rule
// applied to every cube face: on a face whose two rock corners sit diagonally, the rock corners stay
// apart. Two cubes sharing a face therefore always cut it the same way, which keeps the hull
// watertight across cells and across chunks.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/voxel/chunk_mesh.h"
#include "engine/voxel/internal/density_grid.h"
#include "engine/voxel/internal/sample_changes.h"

namespace velmora::voxel {

// A chunk's samples plus a margin: one before (for gradients) and two after (the cells' far corners
// and their gradients). Index with BlockIndex(x, y, z) for x, y, z in [-1, 9].
inline constexpr int kBlockSize = kChunkSize + 3;
inline constexpr int kBlockSamples = kBlockSize * kBlockSize * kBlockSize;
[[nodiscard]] constexpr int BlockIndex(int x, int y, int z) {
    return ((z + 1) * kBlockSize + (y + 1)) * kBlockSize + (x + 1);
}

struct MeshBlock {
    std::array<std::int8_t, kBlockSamples> density;
    std::array<std::uint8_t, kBlockSamples> paint;  // only filled when `uniformPaint` is false
    bool uniformPaint = true;
    std::uint8_t paintFill = 0;
};

inline constexpr int kMaxCellIndices = 15;  // a cell has at most five triangles

struct McCase {
    std::uint8_t triangleCount = 0;
    std::array<std::uint8_t, kMaxCellIndices> edges{};  // three cube edges per triangle
};

// Edge e runs along axis e / 4 from the corner EdgeStart(e); corner bits are x = 1, y = 2, z = 4.
[[nodiscard]] int EdgeStart(int edge);
[[nodiscard]] const std::array<McCase, 256>& McTable();

// One chunk's hull as it is built, in fixed arrays sized for the worst case, so that building never
// grows a vector; the result is copied out at its exact size.
inline constexpr int kMaxChunkVertices = 3 * (kChunkSize + 1) * (kChunkSize + 1) * (kChunkSize + 1);
// Every cell writes a whole group of kMaxCellIndices and keeps what it needs, so there is room for
// the last cell's unused slots.
inline constexpr int kMaxChunkIndices = kChunkSamples * kMaxCellIndices + kMaxCellIndices;
struct MeshScratch {
    // Index of the vertex on the edge from each sample along each axis; only entries of edges that
    // cross the surface are current, and only those are kept (see MeshBlockCells).
    std::array<std::uint32_t, kMaxChunkVertices> edgeVertex{};
    // One spare element each: a vertex is written as four floats, the fourth landing in the next.
    std::array<glm::vec3, kMaxChunkVertices + 1> positions;
    std::array<glm::vec3, kMaxChunkVertices + 1> normals;
    std::array<std::uint8_t, kMaxChunkVertices> paints;
    std::array<std::uint32_t, kMaxChunkIndices> indices;
    int vertexCount = 0;
    int indexCount = 0;
    glm::vec3 boundsMin{0};
    glm::vec3 boundsMax{0};
};

// Whether any of the chunk's cells crosses the surface, read from the chunks themselves (cheaper than
// gathering the block when the answer is no).
[[nodiscard]] bool CellsCrossSurface(const DensityGrid& grid, glm::ivec3 chunk);
void GatherBlock(const DensityGrid& grid, glm::ivec3 chunk, MeshBlock& block);

// Rock bits of the rows of the cells' samples (x = 0..8 in bits 0..8), rows indexed z * 9 + y.
using CellRows = std::array<std::uint32_t, (kChunkSize + 1) * (kChunkSize + 1)>;
// Fills the rows; false when the cells do not cross the surface (their samples are all rock or all
// air), so there is no hull.
bool CellSignRows(const MeshBlock& block, CellRows& rows);
// Whether changing the `changed` samples can alter the hull of the block's cells, when none of the
// cells' corners changed side (so the edges that cross the surface are the same before and after):
// true if one of them is an end of such an edge or a gradient sample of an end.
[[nodiscard]] bool ChangesReachHull(const CellRows& rows, const BlockRows& changed);
// Builds the hull of the chunk's cells from the block and its sign rows. `origin` is the
// volume-local position of sample (0, 0, 0).
void MeshBlockCells(const MeshBlock& block, const CellRows& rows, glm::ivec3 chunk, float voxelSize,
                    glm::vec3 origin, MeshScratch& out);

}  // namespace velmora::voxel
