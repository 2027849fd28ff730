/*
 * Runs hull builds in the background and hands the results back batch by batch. A kicked batch
 * joins the in-flight list, a task builds its jobs in parallel, and a done flag then lets the
 * owner collect it. Workers touch only the batch they were given, never the list, so the list
 * needs no lock as long as one thread makes all the calls on the builder.
 */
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

// Running tasks hold plain pointers to batches that the list owns, so they must end before the
// members are destroyed.
HullBuilder::~HullBuilder() {
    Wait();
}

namespace {

// Copies into a mesh's storage. A reused mesh's storage that has to grow gets some room to spare,
// so that it fits the next, slightly bigger hull it is reused for; storage far too big for this hull
// is given back, so that reuse never lets the hulls' memory creep up. New storage is exact.
template <class T>
void CopyInto(std::vector<T>& to, const T* from, std::size_t count) {
    // For 100 elements a capacity of 100 to 264 is kept. Otherwise the old storage is freed before
    // the new is reserved, and reused storage gets room for 125.
    if (to.capacity() < count || to.capacity() > 2 * count + 64) {
        const bool reused = to.capacity() > 0;
        to = std::vector<T>();
        to.reserve(reused ? count + count / 4 : count);
    }
    to.assign(from, from + count);
}
}  // namespace

void BuildChunkMesh(const DensityGrid& grid, const SampleChanges* changes, float voxelSize, glm::vec3 origin,
                    HullJob& job) {
    // Each worker keeps its scratch block and mesh; a chunk's hull is built in place and then copied
    // out at its exact size.
    thread_local MeshBlock block;
    thread_local std::unique_ptr<MeshScratch> scratch = std::make_unique<MeshScratch>();
    thread_local BlockRows changed;
    // Cleared first because the early returns leave these as the answer: a null mesh with
    // `unchanged` false means there is no hull.
    job.mesh = nullptr;
    job.unchanged = false;
    const glm::ivec3 chunk = grid.ChunkCoord(job.chunkIndex);
    // The tests run from cheap to costly: this one mostly reads per-chunk records and can spare
    // the copying of the block.
    if (!CellsCrossSurface(grid, chunk)) return;
    GatherBlock(grid, chunk, block);
    CellRows rows;
    if (!CellSignRows(block, rows)) return;
    // `changed` is read only if the gather returned true. With null `changes` the hull is always
    // rebuilt.
    if (!job.mustRebuild && changes &&
        (!changes->GatherBlock(grid, chunk, changed) || !ChangesReachHull(rows, changed))) {
        job.unchanged = true;
        return;
    }
    MeshBlockCells(block, rows, chunk, voxelSize, origin, *scratch);
    if (scratch->indexCount == 0) return;
    // The spare is taken only here, so the earlier returns leave it with the job.
    std::unique_ptr<ChunkMesh> out = job.spare ? std::move(job.spare) : std::make_unique<ChunkMesh>();
    ChunkMesh& mesh = *out;
    mesh.chunkIndex = job.chunkIndex;
    mesh.chunk = chunk;
    mesh.version = 0;
    const auto vertices = static_cast<std::size_t>(scratch->vertexCount);
    CopyInto(mesh.positions, scratch->positions.data(), vertices);
    CopyInto(mesh.normals, scratch->normals.data(), vertices);
    CopyInto(mesh.paints, scratch->paints.data(), vertices);
    CopyInto(mesh.indices, scratch->indices.data(), static_cast<std::size_t>(scratch->indexCount));
    mesh.boundsMin = scratch->boundsMin;
    mesh.boundsMax = scratch->boundsMax;
    job.mesh = std::move(out);
}

void HullBuilder::Kick(const DensityGrid& grid, const SampleChanges& changes, std::vector<HullJob> jobs,
                       std::uint64_t serial, float voxelSize, glm::vec3 origin) {
    auto batch = std::make_unique<HullBatch>();
    batch->serial = serial;
    batch->jobs = std::move(jobs);
    HullBatch* b = batch.get();
    // The list owns the batch before the task starts. Growing the list moves only the owning
    // pointers, so `b` stays valid.
    inFlight_.push_back(std::move(batch));
    tasks_->group.run([&grid, &changes, b, voxelSize, origin] {
        BuildJobs(grid, &changes, *b, voxelSize, origin);
        // Pairs with the acquire loads below: a thread that sees the flag set also sees the
        // finished meshes.
        b->done.store(true, std::memory_order_release);
    });
}

void BuildJobs(const DensityGrid& grid, const SampleChanges* changes, HullBatch& batch, float voxelSize,
               glm::vec3 origin) {
    // Each job is written by one worker only, so no locking is needed.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, batch.jobs.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i) {
                              HullJob& job = batch.jobs[i];
                              if (job.mayHaveSurface) BuildChunkMesh(grid, changes, voxelSize, origin, job);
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

// A batch can be taken while an older one is still running; the order holds within one call.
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
