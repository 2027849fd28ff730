#pragma once
// The planet hull's render meshes, kept apart from the volume's own hull (which physics and queries
// read). A software rasteriser pays for every triangle however small and for every draw, and the
// marching-cubes hull has about one triangle per pixel in two thousand small chunks. So chunks are
// drawn in groups (`groupChunks` chunks along each axis), each group one mesh: its chunks' meshes
// put together and simplified (engine/render/mesh_simplifier.h). A group's open edges lie on its
// faces and stay put, so neighbouring groups still meet without cracks.
//
// A group whose chunks changed is put together again at once; if the frame's budget of triangles is
// spent it is drawn unsimplified for now and queued, and the queue is simplified oldest change first
// in later frames. A carve's few groups are simplified the frame they change, while a new planet's
// hundreds are spread over its first frames. A group that changes again within `settleFrames` (under
// a held laser, every frame) is drawn unsimplified until it has been left alone that long: its few
// thousand triangles cost a rasteriser less than simplifying them anew every frame. The budget
// counts triangles and the wait frames, not time, so a replay draws the same frames on any machine.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/mesh_simplifier.h"
#include "engine/scene/mesh_renderer.h"

namespace velmora {

class VoxelVolume;

struct HullRenderMeshesDef {
    int groupChunks = 2;
    // 0.01 volume units is a tenth of a voxel: when the planet fills a portrait screen, a third of a
    // pixel (twice that at worst, see mesh_simplifier.h).
    MeshSimplifyDef simplify{0.01f, 16};
    std::size_t trianglesPerFrame = 8000;  // about 2 ms of simplification a frame on one core
    int settleFrames = 10;
};

class HullRenderMeshes {
  public:
    explicit HullRenderMeshes(const HullRenderMeshesDef& def = {}) : def_(def) {}

    // Brings the group meshes up to date with the volume's published hulls, simplifying within the
    // frame's budget (unless `simplify` is false: nothing rasterises the frame, so the full meshes
    // cost nothing to draw). `release` gets the mesh of every group left without a hull.
    void Sync(const VoxelVolume& volume, bool simplify, const std::function<void(Mesh&)>& release);
    // Forgets every group mesh (handing each to `release`); the next Sync builds them all again.
    void Clear(const std::function<void(Mesh&)>& release);
    // Indices of the groups that have a mesh, ascending.
    [[nodiscard]] const std::vector<int>& Drawn() const { return drawn_; }
    [[nodiscard]] const Mesh& At(int group) const { return *groups_[static_cast<std::size_t>(group)].mesh; }
    // Bounds of the group's mesh, volume-local.
    [[nodiscard]] glm::vec3 Min(int group) const { return groups_[static_cast<std::size_t>(group)].lo; }
    [[nodiscard]] glm::vec3 Max(int group) const { return groups_[static_cast<std::size_t>(group)].hi; }
    // Groups still drawn unsimplified.
    [[nodiscard]] std::size_t Pending() const { return queue_.size(); }

  private:
    struct Group {
        std::shared_ptr<Mesh> mesh;
        std::vector<int> chunks;      // the chunks with a hull, ascending
        std::vector<int> previous;    // the same, last frame
        bool changed = false;         // this frame
        bool queued = false;          // waiting for its simplification
        glm::vec3 lo{0}, hi{0};       // bounds of its mesh
        std::uint64_t changedAt = 0;  // the Sync that last changed it (0: none yet)
        bool hot = false;             // changed again while settling from the change before
    };
    [[nodiscard]] int GroupOf(glm::ivec3 chunk) const;
    // Hot and changed within the last settleFrames Syncs.
    [[nodiscard]] bool Busy(const Group& g) const;
    // The group's chunks' hulls put together, simplified or not; returns the triangles put together.
    std::size_t Build(const VoxelVolume& volume, Group& g, bool simplified);

    HullRenderMeshesDef def_;
    int groupsPerAxis_ = 0;
    std::vector<std::uint64_t> hullVersions_;  // by chunk index: the version last put into its group
    std::vector<Group> groups_;                // by group index
    std::vector<int> drawn_;
    std::vector<int> changed_;
    std::deque<int> queue_;
    std::uint64_t frame_ = 0;  // Syncs so far
};

}  // namespace velmora
