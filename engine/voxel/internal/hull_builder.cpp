#include "engine/voxel/internal/hull_builder.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <algorithm>

#include "engine/voxel/internal/marching_cubes.h"

namespace velmora::voxel {

struct HullBuilder::Tasks {
    tbb::task_group group;
};

HullBuilder::HullBuilder() : tasks_(std::make_unique<Tasks>()) {}

HullBuilder::~HullBuilder() {
    Wait();
}

std::unique_ptr<ChunkMesh> BuildChunkMesh(const DensityGrid& grid, int chunkIndex, float voxelSize,
                                          glm::vec3 origin) {
    // Each worker keeps its scratch block and mesh; a chunk's hull is built in place and then copied
    // out at its exact size.
    thread_local MeshBlock block;
    thread_local std::unique_ptr<MeshScratch> scratch = std::make_unique<MeshScratch>();
    const glm::ivec3 chunk = grid.ChunkCoord(chunkIndex);
    if (!CellsCrossSurface(grid, chunk)) return nullptr;
    GatherBlock(grid, chunk, block);
    MeshBlockCells(block, chunk, voxelSize, origin, *scratch);
    if (scratch->indexCount == 0) return nullptr;
    auto mesh = std::make_unique<ChunkMesh>();
    mesh->chunkIndex = chunkIndex;
    mesh->chunk = chunk;
    const auto vertices = static_cast<std::size_t>(scratch->vertexCount);
    mesh->positions.assign(scratch->positions.begin(), scratch->positions.begin() + vertices);
    mesh->normals.assign(scratch->normals.begin(), scratch->normals.begin() + vertices);
    mesh->paints.assign(scratch->paints.begin(), scratch->paints.begin() + vertices);
    mesh->indices.assign(scratch->indices.begin(), scratch->indices.begin() + scratch->indexCount);
    mesh->boundsMin = scratch->boundsMin;
    mesh->boundsMax = scratch->boundsMax;
    return mesh;
}

void HullBuilder::Kick(const DensityGrid& grid, std::vector<HullJob> jobs, std::uint64_t serial,
                       float voxelSize, glm::vec3 origin) {
    auto batch = std::make_unique<HullBatch>();
    batch->serial = serial;
    batch->jobs = std::move(jobs);
    HullBatch* b = batch.get();
    inFlight_.push_back(std::move(batch));
    tasks_->group.run([&grid, b, voxelSize, origin] {
        BuildJobs(grid, *b, voxelSize, origin);
        b->done.store(true, std::memory_order_release);
    });
}

void BuildJobs(const DensityGrid& grid, HullBatch& batch, float voxelSize, glm::vec3 origin) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, batch.jobs.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i) {
                              HullJob& job = batch.jobs[i];
                              if (job.mayHaveSurface) {
                                  job.mesh = BuildChunkMesh(grid, job.chunkIndex, voxelSize, origin);
                              }
                          }
                      });
}

void HullBuilder::AddFinished(std::unique_ptr<HullBatch> batch) {
    batch->done.store(true, std::memory_order_release);
    inFlight_.push_back(std::move(batch));
}

void HullBuilder::Wait() {
    tasks_->group.wait();
}

bool HullBuilder::Busy() const {
    return std::any_of(inFlight_.begin(), inFlight_.end(),
                       [](const auto& b) { return !b->done.load(std::memory_order_acquire); });
}

std::vector<std::unique_ptr<HullBatch>> HullBuilder::TakeFinished() {
    std::vector<std::unique_ptr<HullBatch>> finished;
    auto it = inFlight_.begin();
    while (it != inFlight_.end()) {
        if ((*it)->done.load(std::memory_order_acquire)) {
            finished.push_back(std::move(*it));
            it = inFlight_.erase(it);
        } else {
            ++it;
        }
    }
    return finished;
}

}  // namespace velmora::voxel
