// The marching-cubes hull: closed, facing the air, rebuilt only where and when it changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "planet_fixture.h"

namespace velmora::test {
namespace {

using VoxelHullTest = PlanetFixture;

struct HullCheck {
    std::size_t triangles = 0;
    std::size_t badEdges = 0;       // edges not shared by exactly two opposite triangles
    std::size_t inwardNormals = 0;  // vertex normals that disagree with their triangle's facing
};

// Welds every chunk's vertices by exact position: chunks share their border samples, so a vertex on
// a chunk border comes out bit-identical from both sides, or the hull has a crack.
HullCheck CheckHull(const VoxelVolume& volume) {
    using Key = std::tuple<float, float, float>;
    std::map<Key, std::uint32_t> ids;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    HullCheck out;
    volume.ForEachMesh([&](const ChunkMesh& m) {
        std::vector<std::uint32_t> welded(m.positions.size());
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            const glm::vec3 p = m.positions[i];
            welded[i] = ids.emplace(Key{p.x, p.y, p.z}, static_cast<std::uint32_t>(ids.size())).first->second;
        }
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            const glm::vec3 facing =
                glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            if (glm::dot(facing, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++out.inwardNormals;
            ++directed[{welded[a], welded[b]}];
            ++directed[{welded[b], welded[c]}];
            ++directed[{welded[c], welded[a]}];
            ++out.triangles;
        }
    });
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) ++out.badEdges;
    }
    return out;
}

// Every chunk's hull as the volume has it now must be bit for bit what rebuilding every chunk from
// the density gives.
void ExpectSameAsFullRebuild(VoxelVolume& volume) {
    struct Copy {
        std::vector<glm::vec3> positions, normals;
        std::vector<std::uint8_t> paints;
        std::vector<std::uint32_t> indices;
    };
    auto copyAll = [&] {
        std::map<int, Copy> all;
        volume.ForEachMesh([&](const ChunkMesh& m) {
            all[m.chunkIndex] = {m.positions, m.normals, m.paints, m.indices};
        });
        return all;
    };
    const std::map<int, Copy> incremental = copyAll();
    (void)volume.RebuildAllNow();
    const std::map<int, Copy> full = copyAll();
    ASSERT_EQ(incremental.size(), full.size());
    for (const auto& [chunk, mesh] : full) {
        const auto it = incremental.find(chunk);
        ASSERT_NE(it, incremental.end()) << "chunk " << chunk;
        EXPECT_TRUE(it->second.positions == mesh.positions && it->second.normals == mesh.normals &&
                    it->second.paints == mesh.paints && it->second.indices == mesh.indices)
            << "chunk " << chunk << " was not rebuilt after a change it reads";
    }
}

TEST_F(VoxelHullTest, HullIsWatertightAcrossChunksAfterCarvingAndGrowing) {
    // Carves across chunk borders, a tunnel through the crust, and regrown rock.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Carve(Top() + glm::vec3(0.37f * i, -0.2f * i, 0.11f * i), 1.1f));
    ASSERT_TRUE(Carve({8.0f, 0.4f, 0.4f}, 3.0f));
    ASSERT_TRUE(Carve({-7.5f, 0, 0}, 1.0f, VoxelModifyMode::Additive));
    ASSERT_TRUE(Carve({0, -7.9f, 0}, 1.2f, VoxelModifyMode::Rough));
    ASSERT_TRUE(Carve({0, 0, 7.9f}, 1.2f, VoxelModifyMode::Smooth));
    (void)volume_.RebuildNow();
    const HullCheck rebuilt = CheckHull(volume_);
    EXPECT_EQ(rebuilt.badEdges, 0u);
    EXPECT_EQ(rebuilt.triangles, volume_.TriangleCount());
    EXPECT_LT(rebuilt.inwardNormals, rebuilt.triangles / 1000 + 1) << "normals point into the air";

    // Rebuilding only the touched chunks gives the same hull as rebuilding everything.
    (void)volume_.RebuildAllNow();
    EXPECT_EQ(CheckHull(volume_).triangles, rebuilt.triangles);
}

TEST_F(VoxelHullTest, RebuildingTouchedChunksGivesExactlyTheFullRebuildsHull) {
    // Every kind of brush, each rebuilt on its own, at points spread over chunk borders.
    const glm::vec3 top = Top();
    const glm::vec3 side(generator_.SurfaceRadius({1, 0, 0}), 0.0f, 0.0f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 shift(0.13f * i, -0.05f * i, 0.29f * i);
        ASSERT_TRUE(Carve(top + shift, 0.6f + 0.15f * i));
        (void)volume_.RebuildNow();
    }
    const std::pair<VoxelModifyMode, int> brushes[] = {{VoxelModifyMode::Additive, kVoxelFullValue},
                                                       {VoxelModifyMode::Subtractive, 9},
                                                       {VoxelModifyMode::Set, 7},
                                                       {VoxelModifyMode::Additive, 11},
                                                       {VoxelModifyMode::Rough, kVoxelFullValue},
                                                       {VoxelModifyMode::Smooth, kVoxelFullValue}};
    float along = 0.0f;
    for (const auto& [mode, value] : brushes) {
        ASSERT_TRUE(Carve(side + glm::vec3(0.0f, along, 0.37f * along), 0.9f, mode, value));
        (void)volume_.RebuildNow();
        along += 0.45f;
    }
    ExpectSameAsFullRebuild(volume_);
}

TEST_F(VoxelHullTest, HullsKeptAfterCarvingMatchAFullRebuild) {
    // A held laser drilling on, craters overlapping across chunk borders, several carves in one
    // frame, and rock grown back into a crater: the rebuild keeps every hull a change cannot reach,
    // and what it keeps must be exactly what building it again would give.
    const glm::vec3 top = Top();
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_TRUE(Carve(top * (1.0f - 0.012f * frame), 1.1f));
        (void)volume_.RebuildNow();
    }
    std::mt19937 rng(5);
    std::normal_distribution<float> g;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int frame = 0; frame < 40; ++frame) {
        for (int carve = 0; carve < 1 + frame % 3; ++carve) {
            const glm::vec3 dir = glm::normalize(glm::vec3(g(rng), std::abs(g(rng)) + 1.0f, g(rng)));
            const auto mode = u(rng) < 0.8f ? VoxelModifyMode::Set : VoxelModifyMode::Additive;
            (void)Carve(dir * (6.5f + 2.0f * u(rng)), 0.4f + 1.6f * u(rng), mode);
        }
        (void)volume_.RebuildNow();
    }
    ExpectSameAsFullRebuild(volume_);
}

TEST_F(VoxelHullTest, ChunksRebuiltAfterClearingMeshesAreBuiltWhole) {
    // Clearing drops every hull; the chunks a later carve rebuilds must get their whole hulls back,
    // also those the carve's changes do not reach. A far-away restriction sends the same carve down
    // the general path, which rebuilds every reader in full: both must end with the same hulls.
    VoxelVolume general;
    generator_.Generate(general);
    general.AddRestriction(glm::vec3(100.0f), glm::vec3(101.0f));
    auto hullsAfterClearAndCarve = [&](VoxelVolume& volume) {
        (void)volume.RebuildNow();
        volume.ClearMeshes();
        (void)volume.SwapFinished();
        for (int i = 0; i < 6; ++i) {
            const glm::vec3 dir = glm::normalize(glm::vec3(0.3f * i - 0.7f, 1.0f, 0.2f * i - 0.5f));
            EXPECT_TRUE(volume.ModifySphere(dir * generator_.SurfaceRadius(dir), glm::quat(1, 0, 0, 0), 1.1f,
                                            6, kVoxelFullValue, 0, 0));
        }
        (void)volume.RebuildNow();
        std::map<int, std::size_t> triangles;
        volume.ForEachMesh([&](const ChunkMesh& m) { triangles[m.chunkIndex] = m.TriangleCount(); });
        return triangles;
    };
    const auto fast = hullsAfterClearAndCarve(volume_);
    EXPECT_GT(fast.size(), 100u);
    EXPECT_EQ(fast, hullsAfterClearAndCarve(general));
}

TEST_F(VoxelHullTest, CarveOpensTheHullInsideTheHole) {
    const glm::vec3 c = Top();
    auto verticesNear = [&](float from, float to) {
        std::size_t n = 0;
        volume_.ForEachMesh([&](const ChunkMesh& m) {
            for (const glm::vec3& p : m.positions) {
                const float d = glm::distance(p, c);
                n += d > from && d < to && p.y < c.y - 0.3f;
            }
        });
        return n;
    };
    EXPECT_EQ(verticesNear(1.0f, 1.2f), 0u) << "no hull under the surface yet";
    ASSERT_TRUE(Carve(c, 1.1f));
    EXPECT_EQ(verticesNear(1.0f, 1.2f), 0u) << "the hull changes only when the rebuild is swapped in";
    (void)volume_.RebuildNow();
    EXPECT_GT(verticesNear(1.0f, 1.2f), 300u) << "the crater's wall";
    EXPECT_EQ(verticesNear(0.0f, 1.0f), 0u) << "nothing left inside the hole";
}

TEST_F(VoxelHullTest, OnlyTouchedChunksAreRebuiltAndBatchedPerFrame) {
    std::map<int, std::uint64_t> versions;
    volume_.ForEachMesh([&](const ChunkMesh& m) { versions[m.chunkIndex] = m.version; });
    EXPECT_TRUE(volume_.RebuildNow().empty()) << "nothing to do without a modification";

    // Two carves in one frame, far apart: one rebuild, only their chunks change.
    ASSERT_TRUE(Carve(Top(), 1.1f));
    ASSERT_TRUE(Carve(-Top(), 1.1f));
    volume_.BeginRebuild();
    EXPECT_FALSE(volume_.HasDirtyChunks());
    volume_.WaitForRebuild();
    const std::vector<int> changed = volume_.SwapFinished();
    ASSERT_FALSE(changed.empty());
    EXPECT_LT(changed.size(), 200u);
    const std::set<int> changedSet(changed.begin(), changed.end());
    std::size_t kept = 0;
    volume_.ForEachMesh([&](const ChunkMesh& m) {
        const auto old = versions.find(m.chunkIndex);
        if (changedSet.count(m.chunkIndex)) {
            EXPECT_TRUE(old == versions.end() || m.version > old->second);
        } else {
            ASSERT_NE(old, versions.end());
            EXPECT_EQ(m.version, old->second);
            ++kept;
        }
        const glm::vec3 mid = (m.boundsMin + m.boundsMax) * 0.5f;
        if (changedSet.count(m.chunkIndex)) {
            EXPECT_LT(std::min(glm::distance(mid, Top()), glm::distance(mid, -Top())), 3.0f);
        }
    });
    EXPECT_GT(kept, 1000u);
}

TEST_F(VoxelHullTest, ClearedMeshesAreReportedGone) {
    std::size_t before = 0;
    volume_.ForEachMesh([&](const ChunkMesh&) { ++before; });
    volume_.ClearMeshes();
    std::size_t after = 0;
    volume_.ForEachMesh([&](const ChunkMesh&) { ++after; });
    EXPECT_EQ(after, 0u);
    EXPECT_EQ(volume_.TriangleCount(), 0u);
    EXPECT_EQ(volume_.SwapFinished().size(), before) << "the renderer learns which chunks to drop";
}

}  // namespace
}  // namespace velmora::test
