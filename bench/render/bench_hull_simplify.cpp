// What the hull's grouped, simplified render meshes cost and save. For each group size (chunks along
// an axis): a fresh planet's whole hull put together and simplified at once (what a new planet pays,
// spread over its first frames by the budget), and a laser carve's groups (what a carve adds to its
// frame). Prints the triangles and draws before and after.
//
//   taskset -c 4 build/release/bench/render/bench_hull_simplify
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "engine/scene/hull_render_meshes.h"
#include "engine/voxel/voxel.h"

namespace velmora {
namespace {

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void FreshPlanet(VoxelVolume& volume) {
    const WorldGenerator generator;
    volume.Reset();
    generator.GenerateCold(volume);
    (void)volume.RebuildNow();
}

std::size_t Triangles(const HullRenderMeshes& meshes) {
    std::size_t n = 0;
    for (int g : meshes.Drawn()) n += meshes.At(g).data.TriangleCount();
    return n;
}

HullRenderMeshesDef Def(const benchmark::State& state, std::size_t budget) {
    HullRenderMeshesDef def;
    def.groupChunks = static_cast<int>(state.range(0));
    def.trianglesPerFrame = budget;
    def.settleFrames = 0;  // every carve simplified at once, whatever it touched before
    return def;
}

void BM_SimplifyWholeHull(benchmark::State& state) {
    VoxelVolume volume;
    FreshPlanet(volume);
    std::size_t triangles = 0, draws = 0;
    for (auto _ : state) {
        HullRenderMeshes meshes(Def(state, ~std::size_t{0}));
        const auto t0 = std::chrono::steady_clock::now();
        meshes.Sync(volume, true, [](Mesh&) {});
        state.SetIterationTime(Ms(t0, std::chrono::steady_clock::now()) / 1000.0);
        triangles = Triangles(meshes);
        draws = meshes.Drawn().size();
    }
    state.counters["hull_triangles"] = static_cast<double>(volume.TriangleCount());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["draws"] = static_cast<double>(draws);
}

// Laser-sized carves at random surface points, each followed by the sync of the frame.
void BM_SimplifyAfterCarve(benchmark::State& state) {
    VoxelVolume volume;
    FreshPlanet(volume);
    HullRenderMeshes meshes(Def(state, ~std::size_t{0}));
    meshes.Sync(volume, true, [](Mesh&) {});
    std::mt19937 rng(7);
    std::normal_distribution<float> g;
    std::vector<double> ms;
    for (auto _ : state) {
        glm::vec3 at{0};
        for (;;) {
            const glm::vec3 dir = glm::normalize(glm::vec3(g(rng), g(rng), g(rng)));
            if (const auto hit = volume.Raycast(dir * 40.0f, -dir, 80.0f)) {
                at = hit->point;
                break;
            }
        }
        (void)volume.ModifySphere(at, glm::quat(1, 0, 0, 0), 1.1f, 6, kVoxelFullValue,
                                  static_cast<int>(VoxelModifyMode::Set), 0);
        (void)volume.RebuildNow();
        const auto t0 = std::chrono::steady_clock::now();
        meshes.Sync(volume, true, [](Mesh&) {});
        const double d = Ms(t0, std::chrono::steady_clock::now());
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["triangles"] = static_cast<double>(Triangles(meshes));
}

void GroupSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("group_chunks")->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SimplifyWholeHull)->Apply(GroupSizes)->Iterations(3);
BENCHMARK(BM_SimplifyAfterCarve)->Apply(GroupSizes)->Iterations(200);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
