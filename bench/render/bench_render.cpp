// The cost of a whole rendered frame under the window system's offscreen driver (Mesa's llvmpipe
// where there is no GPU): the home carousel with its spinning planet, then play with the laser held
// on the planet. The input is scripted, so every run draws the same frames. Prints median, p99 and
// mean per frame (the mean includes frames the driver queued), and the triangles and draw items of
// the last frame, and the CPU time the driver's rasteriser threads ("llvmpipe-*") spent per frame
// (raster_cpu_ms: the shading work itself, which the frame time hides whenever the main thread waits
// for those threads or they wait for it). Play runs twice: with the hull as the game draws it (grouped,
// simplified, hidden groups left out) and with every chunk drawn in full. For the software-rendering figure
// run it on two cores:
//     LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/render/bench_render
// with nothing else running: on a virtual machine, builds on its other cores made the same frames
// cost the rasteriser about 1.7 times the CPU time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/render/renderer.h"
#include "engine/scene/render_registry.h"
#include "engine/scene/voxel_world.h"

namespace velmora {
namespace {

std::unique_ptr<GameApp> StartRendered(const std::string& tag) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Options o;
    o.headless = false;
    o.fixedStep = true;
    o.frames = -1;
    // No network, so no interstitial ad comes up over the game while it is measured.
    o.network = NetworkReachability::NotReachable;
    o.windowWidth = 720;
    o.windowHeight = 1280;
    o.profileDir = (std::filesystem::temp_directory_path() / ("velmora_bench_render_" + tag)).string();
    o.dataDir = VELMORA_BUILD_DATA_DIR;
    auto app = std::make_unique<GameApp>(o);
    if (!app->Start()) std::abort();
    for (int i = 0; i < 120; ++i) app->Frame();  // loading, then the home carousel
    return app;
}

// CPU seconds (user and system) used so far by this process's threads whose names start with
// `prefix`.
double ThreadCpuSeconds(const std::string& prefix) {
    double ticks = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.rfind(prefix, 0) != 0) continue;
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        // Fields after the parenthesised name: state is the 3rd field, utime the 14th, stime the 15th.
        std::istringstream rest(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 13; ++i) rest >> field;
        double user = 0, system = 0;
        rest >> user >> system;
        ticks += user + system;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Report(benchmark::State& state, std::vector<double>& ms, GameApp& app) {
    if (ms.empty()) return;
    double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["mean_ms"] = mean;
    if (const Renderer* r = app.world().Service<Renderer>()) {
        state.counters["triangles"] = r->LastFrameStats().triangles;
        state.counters["draw_items"] = r->LastFrameStats().drawItems;
    }
}

template <class Step>
void Measure(benchmark::State& state, GameApp& app, Step step) {
    std::vector<double> ms;
    long frame = 0;
    const double raster0 = ThreadCpuSeconds("llvmpipe-");
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        step(frame++);
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    if (!ms.empty())
        state.counters["raster_cpu_ms"] =
            (ThreadCpuSeconds("llvmpipe-") - raster0) * 1000.0 / static_cast<double>(ms.size());
    Report(state, ms, app);
}

void BM_RenderHome(benchmark::State& state) {
    auto app = StartRendered("home");
    Measure(state, *app, [&](long) { app->Frame(); });
}

// Argument 0 draws the hull as the volume has it, every chunk unsimplified, for comparison.
void BM_RenderPlayLaser(benchmark::State& state) {
    auto app = StartRendered("play" + std::to_string(state.range(0)));
    app->Frame({KeyEvent(InputEventKind::KeyDown, "Return")});
    app->Frame({KeyEvent(InputEventKind::KeyUp, "Return")});
    // The home screen's closing, then the loading overlay, which takes presses until it has gone.
    for (int i = 0; i < 120; ++i) app->Frame();
    for (Drawable* d : RenderRegistry::Of(app->world()).drawables.items)
        if (auto* hull = dynamic_cast<MarchingCubesHullGenerator*>(d)) {
            hull->cullHidden = state.range(0) != 0;
            hull->simplify = state.range(0) != 0;
        }
    app->Frame({KeyEvent(InputEventKind::KeyDown, "1")});
    app->Frame({KeyEvent(InputEventKind::KeyUp, "1"), PointerEvent(InputEventKind::PointerDown, 330, 690)});
    Measure(state, *app, [&](long frame) {
        app->Frame({PointerEvent(InputEventKind::PointerMove, 330.0f + static_cast<float>(frame % 60), 690)});
    });
}

BENCHMARK(BM_RenderHome)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPlayLaser)
    ->ArgName("lean_hull")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
