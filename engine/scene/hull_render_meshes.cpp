/*
 * Keeps one render mesh per group of chunks in step with the volume. Each Sync lists the chunks of
 * every group afresh, finds the changed groups by hull version and by comparing lists, and
 * rebuilds those at once. What remains of the triangle budget goes to the queue of groups still
 * unsimplified, and the list of drawn groups is made last. The versions, the drawn list and the
 * queue carry over from one Sync to the next.
 */
#include "engine/scene/hull_render_meshes.h"

#include <algorithm>

#include "engine/voxel/voxel_volume.h"

namespace velmora {

bool HullRenderMeshes::Busy(const Group& g) const {
    // With settleFrames at 10, a hot group changed in Sync 100 is busy up to 109 and free at 110.
    // A group queued only because the budget ran out is not hot, so it need not wait.
    return g.hot && frame_ - g.changedAt < static_cast<std::uint64_t>(std::max(def_.settleFrames, 0));
}

int HullRenderMeshes::GroupOf(glm::ivec3 chunk) const {
    // With 2 chunks to a group and 4 groups per axis, chunk (3, 0, 5) lies in group (1, 0, 2),
    // index (2 * 4 + 0) * 4 + 1 = 33.
    const glm::ivec3 g = chunk / def_.groupChunks;
    return (g.z * groupsPerAxis_ + g.y) * groupsPerAxis_ + g.x;
}

void HullRenderMeshes::Sync(const VoxelVolume& volume, bool simplify,
                            const std::function<void(Mesh&)>& release) {
    ++frame_;
    const int chunksPerAxis = volume.ChunksPerAxis();
    // Rounded up, so 7 chunks in pairs make 4 groups, the last one only partly filled.
    const int perAxis = (chunksPerAxis + def_.groupChunks - 1) / def_.groupChunks;
    if (perAxis != groupsPerAxis_) {
        // Has to come before the assign below, which would drop the old meshes without handing
        // them to release.
        Clear(release);
        groupsPerAxis_ = perAxis;
        groups_.assign(static_cast<std::size_t>(perAxis) * perAxis * perAxis, Group{});
        hullVersions_.assign(static_cast<std::size_t>(chunksPerAxis) * chunksPerAxis * chunksPerAxis, 0);
    }
    // Every group's list of chunks is made afresh. A group changed when one of its chunks' hulls
    // did, or when a chunk joined or left it.
    for (int index : drawn_) {
        Group& g = groups_[static_cast<std::size_t>(index)];
        g.previous.swap(g.chunks);
        g.chunks.clear();
    }
    changed_.clear();
    auto touch = [&](int group) {
        Group& g = groups_[static_cast<std::size_t>(group)];
        // The flag keeps a group from being listed, and so rebuilt, twice when several of its
        // chunks changed.
        if (!g.changed) changed_.push_back(group);
        g.changed = true;
    };
    volume.ForEachMesh([&](const ChunkMesh& cm) {
        const int group = GroupOf(cm.chunk);
        groups_[static_cast<std::size_t>(group)].chunks.push_back(cm.chunkIndex);
        std::uint64_t& seen = hullVersions_[static_cast<std::size_t>(cm.chunkIndex)];
        if (seen != cm.version) touch(group);
        seen = cm.version;
    });
    for (int index : drawn_) {
        Group& g = groups_[static_cast<std::size_t>(index)];
        // Catches a chunk that lost its hull, which the walk over existing meshes cannot report.
        if (g.chunks != g.previous) touch(index);
    }
    std::size_t spent = 0;
    for (int index : changed_) {
        Group& g = groups_[static_cast<std::size_t>(index)];
        g.changed = false;
        if (g.chunks.empty()) {
            // Its last chunk lost its hull.
            if (g.mesh) release(*g.mesh);
            g = Group{};
            continue;
        }
        if (!g.mesh) g.mesh = std::make_shared<Mesh>();
        // Changed again while still settling from the last change: hot until left alone.
        g.hot = g.changedAt != 0 &&
                frame_ - g.changedAt <= static_cast<std::uint64_t>(std::max(def_.settleFrames, 0));
        // Set only after hot is worked out from the previous change; the other way round the gap
        // would be 0 and every rebuild would look hot.
        g.changedAt = frame_;
        // The budget is checked before the build, so the last group may overshoot it: at 7900 of
        // 8000 spent, a group of 3000 is still simplified. Unsimplified builds count towards it
        // too.
        const bool now = simplify && !g.hot && spent < def_.trianglesPerFrame;
        spent += Build(volume, g, now);
        // A group already waiting keeps its place in the queue.
        if (simplify && !now && !g.queued) queue_.push_back(index);
        g.queued = simplify && !now;
    }
    // Each queued group is looked at once at most: one still changing goes to the back.
    for (std::size_t n = queue_.size(); n > 0 && spent < def_.trianglesPerFrame; --n) {
        const int index = queue_.front();
        Group& g = groups_[static_cast<std::size_t>(index)];
        queue_.pop_front();
        if (!g.queued) continue;  // simplified since, or gone
        if (Busy(g)) {
            queue_.push_back(index);
            continue;
        }
        g.queued = false;
        spent += Build(volume, g, true);
    }
    // The groups drawn: those drawn before that still have chunks, and new ones.
    std::vector<int>& drawn = changed_;
    // The list still holds the groups touched in this Sync, which is how new ones get in. A group
    // that was also drawn before appears twice until the duplicates are erased.
    for (int index : drawn_)
        if (groups_[static_cast<std::size_t>(index)].mesh) drawn.push_back(index);
    std::erase_if(drawn, [&](int index) { return !groups_[static_cast<std::size_t>(index)].mesh; });
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    drawn_.swap(drawn);
}

void HullRenderMeshes::Clear(const std::function<void(Mesh&)>& release) {
    for (Group& g : groups_) {
        if (g.mesh) release(*g.mesh);
        g = Group{};
    }
    std::fill(hullVersions_.begin(), hullVersions_.end(), 0);
    drawn_.clear();
    queue_.clear();
}

std::size_t HullRenderMeshes::Build(const VoxelVolume& volume, Group& g, bool simplified) {
    MeshData& d = g.mesh->data;
    d.positions.clear();
    d.normals.clear();
    d.indices.clear();
    g.lo = glm::vec3(1e30f);
    g.hi = glm::vec3(-1e30f);
    for (int index : g.chunks) {
        const ChunkMesh* cm = volume.MeshOf(index);
        if (!cm) continue;
        g.lo = glm::min(g.lo, cm->boundsMin);
        g.hi = glm::max(g.hi, cm->boundsMax);
        // Each chunk numbers its vertices from 0, so after 300 vertices a chunk's index 4 becomes
        // 304.
        const auto base = static_cast<std::uint32_t>(d.positions.size());
        d.positions.insert(d.positions.end(), cm->positions.begin(), cm->positions.end());
        d.normals.insert(d.normals.end(), cm->normals.begin(), cm->normals.end());
        for (std::uint32_t i : cm->indices) d.indices.push_back(base + i);
    }
    // Counted before simplifying, because the budget measures the triangles going in, not those
    // left over.
    const std::size_t triangles = d.TriangleCount();
    if (simplified) SimplifyMesh(d, def_.simplify);
    ++g.mesh->version;
    return triangles;
}

}  // namespace velmora
