// The planet's hot paths: a fresh planet (a reset, copied from the generator's snapshot, and a cold
// generation from the relief), the mesher alone on the whole volume, a laser carve with its hull
// rebuild (every frame while the laser is held), a big carve, a hole growing in place (the black
// hole), and the volume's memory. Each runs on
// one thread and on every core. bench_voxel_flying_edges (built where VTK is installed) sets the
// carve and the mesher beside VTK's flying edges.
//
//   bench_voxel [--dump-volume FILE] [google benchmark flags]
//
// --dump-volume writes the fresh planet to FILE and a carved one to FILE.carved: int32 N, then N^3
// float32 densities (x fastest, negative inside the rock, volume-local units).
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <tbb/info.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/voxel/voxel.h"

namespace velmora {
namespace {

constexpr glm::quat kIdentity(1, 0, 0, 0);

std::unique_ptr<tbb::global_control> Threads(const benchmark::State& state) {
    const auto n = state.range(0) > 0 ? static_cast<std::size_t>(state.range(0))
                                      : static_cast<std::size_t>(tbb::info::default_concurrency());
    return std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, n);
}

// A point on the current surface, found the way the laser finds it: a ray from far out.
glm::vec3 SurfacePoint(const VoxelVolume& volume, std::mt19937& rng) {
    std::normal_distribution<float> g;
    for (;;) {
        const glm::vec3 dir = glm::normalize(glm::vec3(g(rng), g(rng), g(rng)));
        if (const auto hit = volume.Raycast(dir * 40.0f, -dir, 80.0f)) return hit->point;
    }
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_FreshPlanet(benchmark::State& state) {
    const auto threads = Threads(state);
    const WorldGenerator generator;
    VoxelVolume volume;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ResetAndGenerate(volume, generator);
        (void)volume.RebuildNow();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(Ms(t0, t1));
        state.SetIterationTime(Ms(t0, t1) / 1000.0);
    }
    ReportPercentiles(state, ms);
    state.counters["triangles"] = static_cast<double>(volume.TriangleCount());
    state.counters["memory_MB"] = static_cast<double>(volume.MemoryBytes()) / 1e6;
}

// The first generation of a planet, or one without the snapshot: the relief sampled into the field and
// every chunk's hull built.
void BM_FreshPlanetCold(benchmark::State& state) {
    const auto threads = Threads(state);
    const WorldGenerator generator;
    VoxelVolume volume;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        volume.Reset();
        generator.GenerateCold(volume);
        (void)volume.RebuildNow();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(Ms(t0, t1));
        state.SetIterationTime(Ms(t0, t1) / 1000.0);
    }
    ReportPercentiles(state, ms);
    state.counters["triangles"] = static_cast<double>(volume.TriangleCount());
}

// The mesher alone: every chunk's hull built again from the generated field and published.
void BM_MeshWholeVolume(benchmark::State& state) {
    const auto threads = Threads(state);
    const WorldGenerator generator;
    VoxelVolume volume;
    volume.Reset();
    generator.GenerateCold(volume);
    (void)volume.RebuildNow();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(volume.RebuildAllNow());
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(Ms(t0, t1));
        state.SetIterationTime(Ms(t0, t1) / 1000.0);
    }
    ReportPercentiles(state, ms);
    state.counters["triangles"] = static_cast<double>(volume.TriangleCount());
}

// One carve per iteration at a fresh random surface point, timed from the modification to the
// published hull (what a frame pays). The planet is regenerated every `carvesPerPlanet` carves so it
// stays a planet.
void Carves(benchmark::State& state, float radius, int carvesPerPlanet) {
    const auto threads = Threads(state);
    const WorldGenerator generator;
    VoxelVolume volume;
    ResetAndGenerate(volume, generator);
    (void)volume.RebuildNow();
    std::mt19937 rng(7);
    std::vector<double> ms;
    int sinceReset = 0;
    for (auto _ : state) {
        if (++sinceReset > carvesPerPlanet) {
            ResetAndGenerate(volume, generator);
            (void)volume.RebuildNow();
            sinceReset = 0;
        }
        const glm::vec3 at = SurfacePoint(volume, rng);
        const auto t0 = std::chrono::steady_clock::now();
        (void)volume.ModifySphere(at, kIdentity, radius, 6, kVoxelFullValue,
                                  static_cast<int>(VoxelModifyMode::Set), 0);
        volume.BeginRebuild();
        volume.WaitForRebuild();
        benchmark::DoNotOptimize(volume.SwapFinished());
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(Ms(t0, t1));
        state.SetIterationTime(Ms(t0, t1) / 1000.0);
    }
    ReportPercentiles(state, ms);
    state.counters["memory_MB"] = static_cast<double>(volume.MemoryBytes()) / 1e6;
    state.counters["triangles"] = static_cast<double>(volume.TriangleCount());
}

void BM_LaserCarve(benchmark::State& state) {
    Carves(state, 1.1f, 400);
}
void BM_BigCarve(benchmark::State& state) {
    Carves(state, 3.0f, 25);
}

// A hole that grows where it was first carved, as a black hole eats the planet: 34 holes from
// radius 2.8 to 5.1 around a point half a unit above the surface, each timed from the modification
// to the published hull; the planet is fresh again for every black hole. Reported apart: the edit
// alone and the rebuild with its publication.
void BM_GrowingCarve(benchmark::State& state) {
    const auto threads = Threads(state);
    const WorldGenerator generator;
    VoxelVolume volume;
    std::mt19937 rng(11);
    std::vector<double> ms;
    std::vector<double> edit;
    glm::vec3 at(0.0f);
    int step = 34;
    for (auto _ : state) {
        if (step == 34) {
            state.PauseTiming();
            ResetAndGenerate(volume, generator);
            (void)volume.RebuildNow();
            const glm::vec3 hit = SurfacePoint(volume, rng);
            at = hit + glm::normalize(hit) * 0.5f;
            step = 0;
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        (void)volume.ModifySphere(at, kIdentity, 2.8f + 0.07f * static_cast<float>(step), 6, kVoxelFullValue,
                                  static_cast<int>(VoxelModifyMode::Set), 0);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(volume.RebuildNow());
        const auto t2 = std::chrono::steady_clock::now();
        ++step;
        ms.push_back(Ms(t0, t2));
        edit.push_back(Ms(t0, t1));
        state.SetIterationTime(Ms(t0, t2) / 1000.0);
    }
    ReportPercentiles(state, ms);
    std::sort(edit.begin(), edit.end());
    if (!edit.empty()) state.counters["edit_median_ms"] = edit[edit.size() / 2];
}

// The queries physics makes every frame.
void BM_Raycast(benchmark::State& state) {
    const WorldGenerator generator;
    VoxelVolume volume;
    ResetAndGenerate(volume, generator);
    std::mt19937 rng(3);
    std::normal_distribution<float> g;
    for (auto _ : state) {
        const glm::vec3 dir = glm::normalize(glm::vec3(g(rng), g(rng), g(rng)));
        benchmark::DoNotOptimize(volume.Raycast(dir * 41.0f, -dir, 200.0f));
    }
}

void BM_SphereOverlap(benchmark::State& state) {
    const WorldGenerator generator;
    VoxelVolume volume;
    ResetAndGenerate(volume, generator);
    std::mt19937 rng(5);
    std::normal_distribution<float> g;
    for (auto _ : state) {
        const glm::vec3 dir = glm::normalize(glm::vec3(g(rng), g(rng), g(rng)));
        benchmark::DoNotOptimize(volume.SphereOverlapsSolid(dir * 8.3f, 0.5f));
    }
}

BENCHMARK(BM_FreshPlanet)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_FreshPlanetCold)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_MeshWholeVolume)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_LaserCarve)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);
BENCHMARK(BM_BigCarve)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
BENCHMARK(BM_GrowingCarve)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(340);
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereOverlap)->Unit(benchmark::kMicrosecond);

bool WriteVolume(const VoxelVolume& volume, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const std::int32_t n = volume.SamplesPerAxis();
    const std::vector<float> d = volume.Densities();
    out.write(reinterpret_cast<const char*>(&n), sizeof n);
    out.write(reinterpret_cast<const char*>(d.data()),
              static_cast<std::streamsize>(d.size() * sizeof(float)));
    if (!out) {
        std::fprintf(stderr, "bench_voxel: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (N = %d)\n", path.c_str(), n);
    return true;
}

bool DumpVolumes(const std::string& path) {
    const WorldGenerator generator;
    VoxelVolume volume;
    ResetAndGenerate(volume, generator);
    if (!WriteVolume(volume, path)) return false;
    std::mt19937 rng(11);
    for (int i = 0; i < 60; ++i) {
        (void)volume.ModifySphere(SurfacePoint(volume, rng), kIdentity, 1.1f, 6, kVoxelFullValue, 0, 0);
    }
    (void)volume.ModifySphere({0, 8, 0}, kIdentity, 3.0f, 6, kVoxelFullValue, 0, 0);
    return WriteVolume(volume, path + ".carved");
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    std::vector<char*> args;
    std::string dump;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dump-volume") == 0 && i + 1 < argc) {
            dump = argv[++i];
        } else {
            args.push_back(argv[i]);
        }
    }
    if (!dump.empty()) return velmora::DumpVolumes(dump) ? 0 : 1;
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
