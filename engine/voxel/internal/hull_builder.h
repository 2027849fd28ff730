#pragma once
// Rebuilds chunk hulls on worker threads. A batch is one BeginRebuild's set of chunks; its meshes are
// handed back whole once every job of the batch is done, and the volume publishes them on the main
// thread. Workers only read the density grid; the volume never writes it while a batch is running.
#include <atomic>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/voxel/chunk_mesh.h"
#include "engine/voxel/internal/density_grid.h"

namespace velmora::voxel {

struct HullJob {
    int chunkIndex = -1;
    bool mayHaveSurface = false;      // false: the chunk's neighbourhood is all rock or all air
    std::unique_ptr<ChunkMesh> mesh;  // result; null means "no hull here"
};

struct HullBatch {
    std::uint64_t serial = 0;
    std::vector<HullJob> jobs;
    std::atomic<bool> done{false};
};

class HullBuilder {
  public:
    HullBuilder();
    ~HullBuilder();
    HullBuilder(const HullBuilder&) = delete;
    HullBuilder& operator=(const HullBuilder&) = delete;

    void Kick(const DensityGrid& grid, std::vector<HullJob> jobs, std::uint64_t serial, float voxelSize,
              glm::vec3 origin);
    void Wait();
    // Hands over a batch whose meshes are already built, to be taken with the others, in order.
    void AddFinished(std::unique_ptr<HullBatch> batch);
    [[nodiscard]] bool Busy() const;
    // Finished batches, oldest first.
    [[nodiscard]] std::vector<std::unique_ptr<HullBatch>> TakeFinished();

  private:
    struct Tasks;
    std::unique_ptr<Tasks> tasks_;
    std::vector<std::unique_ptr<HullBatch>> inFlight_;
};

// Builds the meshes of every job of the batch on the calling thread and the workers, and returns once
// they are all built.
void BuildJobs(const DensityGrid& grid, HullBatch& batch, float voxelSize, glm::vec3 origin);

// Builds one chunk's hull from the grid; null when the chunk has no surface.
[[nodiscard]] std::unique_ptr<ChunkMesh> BuildChunkMesh(const DensityGrid& grid, int chunkIndex,
                                                        float voxelSize, glm::vec3 origin);

}  // namespace velmora::voxel
