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
#include "engine/voxel/internal/sample_changes.h"

namespace velmora::voxel {

struct HullJob {
    int chunkIndex = -1;
    bool mayHaveSurface = false;  // false: the chunk's neighbourhood is all rock or all air
    // False when the chunk's cell corners kept their sides since its last build and only the batch's
    // sample changes can have moved its hull; the build then first checks whether they reach it.
    bool mustRebuild = true;
    bool unchanged = false;           // result: the hull is the one of the last build; keep it
    std::unique_ptr<ChunkMesh> mesh;  // result; null means "no hull here"
    // Storage of a replaced hull to build into, so a rebuild reuses memory instead of allocating;
    // still here after the build when the chunk turned out to have no hull.
    std::unique_ptr<ChunkMesh> spare;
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

    // `changes` are the samples changed since the last batch; the volume keeps them unchanged until
    // the batch is done.
    void Kick(const DensityGrid& grid, const SampleChanges& changes, std::vector<HullJob> jobs,
              std::uint64_t serial, float voxelSize, glm::vec3 origin);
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
// they are all built. `changes` may be null when every job must be rebuilt.
void BuildJobs(const DensityGrid& grid, const SampleChanges* changes, HullBatch& batch, float voxelSize,
               glm::vec3 origin);

// Builds one job's hull from the grid (null when the chunk has no surface), or finds it unchanged.
// The hull is built into the job's spare mesh when it has one, so its storage is reused.
void BuildChunkMesh(const DensityGrid& grid, const SampleChanges* changes, float voxelSize, glm::vec3 origin,
                    HullJob& job);

}  // namespace velmora::voxel
