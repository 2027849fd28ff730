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

struct McCase {
    std::uint8_t triangleCount = 0;
    std::array<std::uint8_t, 36> edges{};  // three cube edges per triangle
};

// Edge e runs along axis e / 4 from the corner EdgeStart(e); corner bits are x = 1, y = 2, z = 4.
[[nodiscard]] int EdgeStart(int edge);
[[nodiscard]] const std::array<McCase, 256>& McTable();

// One chunk's hull as it is built, in fixed arrays sized for the worst case, so that building never
// grows a vector; the result is copied out at its exact size.
inline constexpr int kMaxChunkVertices = 3 * (kChunkSize + 1) * (kChunkSize + 1) * (kChunkSize + 1);
inline constexpr int kMaxChunkIndices = kChunkSamples * 36;
struct MeshScratch {
    std::array<glm::vec3, kMaxChunkVertices> positions;
    std::array<glm::vec3, kMaxChunkVertices> normals;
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
// Builds the hull of the chunk's cells. `origin` is the volume-local position of sample (0, 0, 0).
void MeshBlockCells(const MeshBlock& block, glm::ivec3 chunk, float voxelSize, glm::vec3 origin,
                    MeshScratch& out);

}  // namespace velmora::voxel
