#pragma once
// A volume's whole field and hull, kept to be put back by a copy instead of a generation.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/voxel/chunk_mesh.h"
#include "engine/voxel/internal/density_grid.h"

namespace velmora {

struct VoxelSnapshot {
    explicit VoxelSnapshot(int chunksPerAxis) : grid(chunksPerAxis) {}

    float voxelSize = 0;
    float boundRadius = 0;
    voxel::DensityGrid grid;
    std::vector<std::unique_ptr<ChunkMesh>> meshes;  // only the chunks that have a hull

    [[nodiscard]] std::size_t MemoryBytes() const;
};

}  // namespace velmora
