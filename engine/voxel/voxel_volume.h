#pragma once
// The planet's volume: a chunked density field around the planet's centre, carved and grown by
// sphere modifications, with a marching-cubes hull rebuilt per chunk on worker threads.
//
// Resolution. The default is 0.1 units per voxel: a laser hole of radius 1.1 is 22 voxels across and
// reads as round, the fresh planet (radius about 8) has about 245k hull triangles, and a laser carve
// with its hull rebuild stays well inside a frame (about 0.2 ms on one core, as bench/voxel measures
// it). The volume spans the sphere of `boundRadius` (10 units) around its centre; rock never extends
// past it, so the hull is always closed.
//
// Space. The volume is placed by a local-to-world matrix. Every modification and query takes world
// points and world lengths (uniform scale assumed); meshes are in volume-local space, ready to be
// drawn with the same matrix.
//
// Threads. Modifications and queries run on the main thread and see the density at once (a ray cast
// right after a carve hits the crater floor). `BeginRebuild` hands the chunks touched since the last
// call to worker threads, which keep the hull of a chunk that the changes cannot have moved;
// `SwapFinished` publishes the hulls that are done. Writers (modifications, reset, generation) first
// wait for rebuilds in flight, which normally finished long before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/voxel/chunk_mesh.h"
#include "engine/voxel/density_source.h"

namespace velmora {

struct VoxelSnapshot;

namespace voxel {
class DensityGrid;
class HullBuilder;
class GradientNoise;
class SampleChanges;
}  // namespace voxel

struct VoxelVolumeDef {
    float voxelSize = 0.1f;     // volume-local units between two samples
    float boundRadius = 10.0f;  // rock is kept inside this sphere around the volume's centre
};

// Modes of ModifySphere. `value` is a strength from 0 to 15 (15 = full strength):
//  Set          the sphere is set to the value's fill level: 15 empties it (a clean hole of the given
//               radius), 0 fills it with rock, values between leave it partly filled.
//  Additive     grows rock: a sphere of radius * value / 15 becomes rock.
//  Subtractive  removes rock: a sphere of radius * value / 15 becomes air.
//  Smooth       blurs the surface inside the sphere, strongest at the centre.
//  Rough        roughens the surface inside the sphere with seeded noise (oriented by the rotation).
//  SolidPaint   writes paint id `value` into every voxel of the sphere; the shape does not change.
enum class VoxelModifyMode : int {
    Set = 0,
    Additive = 1,
    Subtractive = 2,
    Smooth = 3,
    Rough = 4,
    SolidPaint = 5
};
inline constexpr int kVoxelFullValue = 15;

struct VoxelRayHit {
    glm::vec3 point{0};   // world
    glm::vec3 normal{0};  // world, unit, pointing out of the rock
    float distance = 0;   // world units from the ray's origin
};

class VoxelVolume {
  public:
    explicit VoxelVolume(const VoxelVolumeDef& def = {});
    ~VoxelVolume();
    VoxelVolume(const VoxelVolume&) = delete;
    VoxelVolume& operator=(const VoxelVolume&) = delete;

    // --- placement ---
    void SetTransform(const glm::mat4& localToWorld);
    [[nodiscard]] const glm::mat4& Transform() const { return localToWorld_; }

    // --- modification ---
    // A sphere at a world centre, radius in world units. `treeDepth` is the detail level of the edit:
    // this volume has a single level, so any depth of 1 or more edits at full resolution (the game
    // carves at 6 and regrows at 9); a depth below 1 edits nothing. `dimension` is the data channel:
    // 0 is the planet's rock; there is no other channel, so any other value edits nothing.
    // Returns whether any voxel changed. The touched chunks are rebuilt at the next BeginRebuild, so
    // several modifications in one frame cost one rebuild.
    bool ModifySphere(glm::vec3 worldCentre, glm::quat rotation, float radius, int treeDepth, int value,
                      int mode, int dimension);
    // Volume-local boxes that modifications leave alone.
    void AddRestriction(glm::vec3 localMin, glm::vec3 localMax);
    void ClearRestrictions();
    [[nodiscard]] std::size_t RestrictionCount() const { return restrictions_.size(); }

    // --- reset and generation ---
    // The reset order: clear restrictions, clear the generated meshes, reset the voxel data (all air).
    // A world generator then fills the volume afresh.
    void Reset();
    void ClearMeshes();
    void ResetVoxelData();
    // Replaces the whole field by `source` and marks every chunk for rebuilding.
    void Fill(const DensitySource& source);

    // --- snapshots ---
    // The whole field and its hull, to be put back later by a copy instead of a generation. Taking
    // one builds every chunk's hull from the current field now (a full rebuild); those hulls are also
    // this volume's own next hulls, published at the next SwapFinished.
    [[nodiscard]] std::shared_ptr<const VoxelSnapshot> TakeSnapshot();
    // Replaces the field by the snapshot's and hands its hull over as a finished rebuild, published
    // at the next SwapFinished; rebuilds of earlier modifications are dropped. Restrictions are kept.
    // False, and nothing changes, for a snapshot of a volume of another voxel size or bound.
    bool RestoreSnapshot(const VoxelSnapshot& snapshot);

    // --- hull ---
    void BeginRebuild();
    void WaitForRebuild();
    // Publishes finished hulls; returns the chunks whose mesh changed or disappeared since the last
    // call (including those dropped by ClearMeshes).
    std::vector<int> SwapFinished();
    // BeginRebuild, WaitForRebuild and SwapFinished in one call.
    std::vector<int> RebuildNow();
    // Rebuilds every chunk from scratch.
    std::vector<int> RebuildAllNow();
    [[nodiscard]] bool HasDirtyChunks() const { return !dirtyList_.empty(); }
    // Visits every chunk that has a hull; a chunk not visited has none.
    void ForEachMesh(const std::function<void(const ChunkMesh&)>& visit) const;
    [[nodiscard]] const ChunkMesh* MeshOf(int chunkIndex) const;

    // --- queries, answered from the density itself ---
    // A ray starting inside the rock hits at its origin.
    [[nodiscard]] std::optional<VoxelRayHit> Raycast(glm::vec3 worldOrigin, glm::vec3 worldDir,
                                                     float maxDist) const;
    // True when any part of the sphere is rock, including a sphere buried entirely in the rock.
    [[nodiscard]] bool SphereOverlapsSolid(glm::vec3 worldCentre, float radius) const;
    // Negative inside the rock. Close to the true distance (world units) within about four voxels of
    // the surface; further away it only says "deeper" (its sign stays right).
    [[nodiscard]] float SignedDistance(glm::vec3 worldPoint) const;
    // SignedDistance is exact only this near the rock (world units); farther away it reads this much.
    [[nodiscard]] float DistanceBand() const;
    // Paint id of the voxel nearest a world point.
    [[nodiscard]] int PaintAt(glm::vec3 worldPoint) const;

    // --- state and raw data ---
    [[nodiscard]] std::size_t SolidVoxelCount() const;
    [[nodiscard]] std::size_t TriangleCount() const { return triangleCount_; }
    [[nodiscard]] std::size_t MemoryBytes() const;  // density, paint and published meshes
    [[nodiscard]] int SamplesPerAxis() const;
    [[nodiscard]] int ChunksPerAxis() const;
    [[nodiscard]] float VoxelSize() const { return voxelSize_; }
    [[nodiscard]] float BoundRadius() const { return boundRadius_; }
    // Volume-local position of sample (0, 0, 0); sample i sits at LocalOrigin() + i * VoxelSize().
    [[nodiscard]] glm::vec3 LocalOrigin() const { return origin_; }
    // Every sample's density in volume-local units, x fastest (SamplesPerAxis()^3 values).
    [[nodiscard]] std::vector<float> Densities() const;

  private:
    struct Restriction {
        glm::vec3 min;
        glm::vec3 max;
    };

    [[nodiscard]] float DensityVoxels(glm::vec3 local) const;  // trilinear, in voxels
    [[nodiscard]] glm::vec3 GradientAt(glm::vec3 local) const;
    [[nodiscard]] bool Restricted(glm::vec3 local) const;
    // Writers call this first: it waits for rebuilds in flight (workers read the grid and the sample
    // changes) and then forgets the changes those rebuilds were given.
    void BeginWrite();
    // Dirty states of a chunk, as bits: `kDirty` is set for every chunk in the dirty list; `kFull`
    // when its next build must not be skipped, because its cells' corners may have changed side or
    // its samples changed without being recorded; `kDropped` when its hull was dropped by ClearMeshes
    // (its next build, whenever it comes, is a full one).
    static constexpr std::uint8_t kDirty = 1, kFull = 2, kDropped = 4;
    void MarkDirty(glm::ivec3 changedLo, glm::ivec3 changedHi);
    void MarkAllDirty();
    void MarkChunk(std::size_t index, std::uint8_t state);
    // The changed samples of one chunk: a bit per x for each row, rows indexed z * 8 + y.
    using ChangedRows = std::array<std::uint8_t, 64>;
    // Marks the chunks whose hull reads any of them (the chunk itself and its neighbours) with
    // `state`; with `cornersOnly`, only the chunks that read them as corners of their cells.
    void MarkReaders(glm::ivec3 chunk, const ChangedRows& changed, std::uint8_t state, bool cornersOnly);
    template <class Op>
    bool ApplyToSphere(glm::vec3 centreSample, float reach, const Op& op);
    // The clean sphere of the laser and the full-strength brushes: a hole (`empty`) or a ball of rock
    // of radius r voxels around sample point c. The same result as ApplyToSphere with the matching
    // operation, without its per-sample branches.
    bool SetBall(glm::vec3 c, float r, bool empty);
    // The last ball SetBall made, while no other write has touched the field since: the same ball
    // again changes nothing (a hole only raises samples to its own distance, a ball of rock only
    // lowers them), so a hit that carves several times at one spot pays for one.
    struct LastBall {
        glm::vec3 c{0.0f};
        float r = 0.0f;
        bool empty = false;
        bool valid = false;
    };
    LastBall lastBall_;
    bool PaintSphere(glm::vec3 centre, float radius, int paint);
    bool SmoothSphere(glm::vec3 centre, float radius, float strength);

    float voxelSize_;
    float boundRadius_;
    glm::vec3 origin_;
    glm::mat4 localToWorld_{1.0f};
    glm::mat4 worldToLocal_{1.0f};
    float worldToLocalScale_ = 1.0f;

    std::unique_ptr<voxel::DensityGrid> grid_;
    std::unique_ptr<voxel::HullBuilder> hull_;
    std::unique_ptr<voxel::GradientNoise> roughNoise_;
    // Samples changed by clean holes and balls since the last BeginRebuild, so that its rebuild can
    // keep the hulls they do not reach. Handed to that rebuild's workers, and cleared at the next
    // write once they are done.
    std::unique_ptr<voxel::SampleChanges> changes_;
    bool changesInFlight_ = false;
    std::vector<Restriction> restrictions_;

    std::vector<std::uint8_t> dirty_;  // per chunk: kDirty | kFull | kDropped
    std::vector<int> dirtyList_;
    std::vector<std::unique_ptr<ChunkMesh>> meshes_;
    std::vector<std::uint64_t> meshSerial_;  // rebuild serial of each published mesh
    // Replaced hulls kept for their storage, handed to the next rebuild's jobs.
    std::vector<std::unique_ptr<ChunkMesh>> spareMeshes_;
    std::vector<int> pendingChanges_;
    std::uint64_t rebuildSerial_ = 0;
    std::uint64_t versionCounter_ = 0;
    std::size_t triangleCount_ = 0;
};

}  // namespace velmora
