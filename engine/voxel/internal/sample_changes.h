#pragma once
// Which samples changed since the last rebuild was started, chunk by chunk, so that a rebuild can
// tell a chunk whose hull cannot have changed (its changed samples are nowhere near an edge that
// crosses the surface) and keep its hull instead of building it again.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/voxel/internal/density_grid.h"

namespace velmora::voxel {

// Samples of one chunk as bits: a bit per x for each row, rows indexed z * 8 + y.
using ChunkRows = std::array<std::uint8_t, kChunkSamples / kChunkSize>;

// Samples of a chunk's block (the chunk and its margin, coordinates -1 to 9, see MeshBlock) as bits:
// bit x + 1 of row (z + 1) * 11 + (y + 1).
inline constexpr int kBlockRowsPerAxis = kChunkSize + 3;
using BlockRows = std::array<std::uint16_t, kBlockRowsPerAxis * kBlockRowsPerAxis>;

class SampleChanges {
  public:
    explicit SampleChanges(int chunkCount);

    // Adds changed samples of one chunk.
    void Add(int chunkIndex, const ChunkRows& changed);
    void Clear();
    [[nodiscard]] bool Empty() const { return rows_.empty(); }

    // The changed samples that the block of `chunk` holds, from the chunk and its 26 neighbours.
    // False when there are none.
    bool GatherBlock(const DensityGrid& grid, glm::ivec3 chunk, BlockRows& out) const;

  private:
    std::vector<int> slotOf_;  // per chunk: index into rows_, or -1
    std::vector<int> chunks_;  // the chunks that have a slot
    std::vector<ChunkRows> rows_;
};

}  // namespace velmora::voxel
