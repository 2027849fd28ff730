// The planet's hull against VTK's flying edges (vtkFlyingEdges3D), side by side in one run, on one
// thread each (run it pinned to one core, e.g. `taskset -c 4`):
//  - a laser carve: our carve with the rebuild of the chunks it touched and the published hull,
//    against flying edges meshing the 32^3 box of samples around the same carve;
//  - the whole volume: our mesher alone (every chunk's hull built from the generated field and
//    published) against flying edges meshing the same field.
// Both sides mesh the same densities at iso value 0 and make positions and normals; ours also makes
// per-vertex paints. Each benchmark reports both sides' median and p99 and the ratio of medians.
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "engine/voxel/voxel.h"

namespace velmora {
namespace {

tbb::global_control OneThread() {
    return tbb::global_control(tbb::global_control::max_allowed_parallelism, 1);
}

constexpr glm::quat kIdentity(1, 0, 0, 0);
constexpr int kBox = 32;  // samples along each axis of the box a laser carve touches

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

glm::vec3 SurfacePoint(const VoxelVolume& volume, std::mt19937& rng) {
    std::normal_distribution<float> g;
    for (;;) {
        const glm::vec3 dir = glm::normalize(glm::vec3(g(rng), g(rng), g(rng)));
        if (const auto hit = volume.Raycast(dir * 40.0f, -dir, 80.0f)) return hit->point;
    }
}

struct Timings {
    std::vector<double> ms;
    double Median() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0.0 : ms[ms.size() / 2];
    }
    double P99() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
};

void Report(benchmark::State& state, Timings& ours, Timings& theirs) {
    state.counters["ours_median_ms"] = ours.Median();
    state.counters["ours_p99_ms"] = ours.P99();
    state.counters["fe_median_ms"] = theirs.Median();
    state.counters["fe_p99_ms"] = theirs.P99();
    state.counters["ratio"] = ours.Median() / theirs.Median();
}

// Flying edges on an n^3 block of float densities, on the calling thread only.
class FlyingEdges {
  public:
    FlyingEdges(int n, float spacing, glm::vec3 origin) {
        image_->SetDimensions(n, n, n);
        image_->SetSpacing(spacing, spacing, spacing);
        image_->SetOrigin(origin.x, origin.y, origin.z);
        values_->SetNumberOfTuples(static_cast<vtkIdType>(n) * n * n);
        image_->GetPointData()->SetScalars(values_);
        filter_->SetInputData(image_);
        filter_->SetValue(0, 0.0);
        filter_->ComputeNormalsOn();
        filter_->ComputeGradientsOff();
        filter_->ComputeScalarsOff();
    }
    float* Values() { return values_->GetPointer(0); }
    // Meshes the current values; returns milliseconds.
    double Run() {
        values_->Modified();
        image_->Modified();
        const auto t0 = Clock::now();
        filter_->Update();
        const auto t1 = Clock::now();
        return Ms(t0, t1);
    }
    vtkIdType Triangles() const { return filter_->GetOutput()->GetNumberOfPolys(); }

  private:
    vtkNew<vtkImageData> image_;
    vtkNew<vtkFloatArray> values_;
    vtkNew<vtkFlyingEdges3D> filter_;
};

void BM_LaserCarveVsFlyingEdges(benchmark::State& state) {
    const auto threads = OneThread();
    const WorldGenerator generator;
    VoxelVolume volume;
    ResetAndGenerate(volume, generator);
    (void)volume.RebuildNow();
    const int n = volume.SamplesPerAxis();
    const float h = volume.VoxelSize();
    FlyingEdges fe(kBox, h, glm::vec3(0.0f));
    std::mt19937 rng(7);
    Timings ours, theirs;
    double feTriangles = 0;
    int sinceReset = 0;
    for (auto _ : state) {
        if (++sinceReset > 400) {
            ResetAndGenerate(volume, generator);
            (void)volume.RebuildNow();
            sinceReset = 0;
        }
        const glm::vec3 at = SurfacePoint(volume, rng);
        const auto t0 = Clock::now();
        (void)volume.ModifySphere(at, kIdentity, 1.1f, 6, kVoxelFullValue,
                                  static_cast<int>(VoxelModifyMode::Set), 0);
        volume.BeginRebuild();
        volume.WaitForRebuild();
        benchmark::DoNotOptimize(volume.SwapFinished());
        const auto t1 = Clock::now();
        ours.ms.push_back(Ms(t0, t1));
        state.SetIterationTime(Ms(t0, t1) / 1000.0);

        // The carved box: 32 samples a side around the carve's centre.
        const glm::ivec3 centre = glm::ivec3(glm::round((at - volume.LocalOrigin()) / h));
        const glm::ivec3 lo = glm::clamp(centre - kBox / 2, glm::ivec3(0), glm::ivec3(n - kBox));
        float* v = fe.Values();
        for (int z = 0; z < kBox; ++z) {
            for (int y = 0; y < kBox; ++y) {
                for (int x = 0; x < kBox; ++x) {
                    const glm::vec3 p = volume.LocalOrigin() + glm::vec3(lo + glm::ivec3(x, y, z)) * h;
                    *v++ = volume.SignedDistance(p);
                }
            }
        }
        theirs.ms.push_back(fe.Run());
        feTriangles += static_cast<double>(fe.Triangles());
    }
    Report(state, ours, theirs);
    state.counters["fe_triangles"] = feTriangles / static_cast<double>(theirs.ms.size());
}

void BM_WholeVolumeVsFlyingEdges(benchmark::State& state) {
    const auto threads = OneThread();
    const WorldGenerator generator;
    VoxelVolume volume;
    volume.Reset();
    generator.GenerateCold(volume);
    (void)volume.RebuildNow();
    const int n = volume.SamplesPerAxis();
    FlyingEdges fe(n, volume.VoxelSize(), volume.LocalOrigin());
    const std::vector<float> densities = volume.Densities();
    std::memcpy(fe.Values(), densities.data(), densities.size() * sizeof(float));
    Timings ours, theirs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(volume.RebuildAllNow());
        const auto t1 = Clock::now();
        ours.ms.push_back(Ms(t0, t1));
        state.SetIterationTime(Ms(t0, t1) / 1000.0);
        theirs.ms.push_back(fe.Run());
    }
    Report(state, ours, theirs);
    state.counters["ours_triangles"] = static_cast<double>(volume.TriangleCount());
    state.counters["fe_triangles"] = static_cast<double>(fe.Triangles());
    state.counters["samples_per_axis"] = n;
}

BENCHMARK(BM_LaserCarveVsFlyingEdges)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_WholeVolumeVsFlyingEdges)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    // VTK's own threads would make the comparison one core against many: its back end runs one
    // thread, "Sequential" by default or the one named by --vtk-backend (e.g. TBB, limited to one
    // thread like ours).
    const char* backend = "Sequential";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--vtk-backend=", 14) == 0) {
            backend = argv[i] + 14;
        } else {
            args.push_back(argv[i]);
        }
    }
    if (!vtkSMPTools::SetBackend(backend)) {
        std::fprintf(stderr, "bench_voxel_flying_edges: VTK has no %s back end\n", backend);
        return 1;
    }
    vtkSMPTools::Initialize(1);
    const auto threads = velmora::OneThread();
    std::printf("VTK SMP back end: %s, %d thread(s)\n", vtkSMPTools::GetBackend(),
                vtkSMPTools::GetEstimatedNumberOfThreads());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
