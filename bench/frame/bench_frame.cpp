// The headless cost of one frame of the game in play: an empty sky, and a heavy scene with the laser
// held on the planet while a meteorite shower, an electric bomb and small rockets are deployed again
// and again; the three laser ships; the dragon and the worm in flight beside the held laser. Prints median
// and p99 per frame, and the pool sizes and memory after the run, so growth over thousands of frames shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "game/objects/SimplePool.h"
#include "game/planet/PlanetMgr.h"

namespace velmora {
namespace {

InputEvent Key(InputEventKind kind, const char* name) {
    InputEvent e;
    e.kind = kind;
    e.key = name;
    return e;
}
InputEvent Pointer(InputEventKind kind, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Game {
    std::unique_ptr<GameApp> app;
    explicit Game(const std::string& profile) {
        Options o;
        o.headless = true;
        o.frames = -1;
        o.profileDir = profile;
        o.dataDir = VELMORA_BUILD_DATA_DIR;
        app = std::make_unique<GameApp>(o);
        if (!app->Start()) std::abort();
        for (int i = 0; i < 90; ++i) app->Frame();  // loading, then home
        app->Frame({Key(InputEventKind::KeyDown, "Return")});
        app->Frame({Key(InputEventKind::KeyUp, "Return")});
        for (int i = 0; i < 10; ++i) app->Frame();
    }
    // One weapon: choose it with its key, press on the planet's centre and release.
    void Deploy(const char* key) {
        app->Frame({Key(InputEventKind::KeyDown, key)});
        app->Frame({Key(InputEventKind::KeyUp, key), Pointer(InputEventKind::PointerDown, 360, 700)});
        app->Frame({Pointer(InputEventKind::PointerUp, 360, 700)});
    }
};

void Report(benchmark::State& state, std::vector<double>& ms, World& world) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    int pooled = 0;
    for (auto& [tpl, pool] : SimplePool::pools(world).pools) pooled += static_cast<int>(pool->all.size());
    state.counters["pooled_objects"] = pooled;
    state.counters["rss_MB"] = static_cast<double>(ResidentKb()) / 1024.0;
}

void BM_FrameIdle(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_idle").string());
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.app->Frame();
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    Report(state, ms, game.app->world());
}

void BM_FrameHeavy(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_heavy").string());
    std::vector<double> ms;
    long frame = 0;
    for (auto _ : state) {
        // Every two seconds: a meteorite shower, a bomb and small rockets, then the laser held again.
        if (frame % 180 == 0) {
            state.PauseTiming();
            game.Deploy("W");  // meteorite shower
            game.Deploy("9");  // electric bomb
            game.Deploy("5");  // small rockets
            game.app->Frame({Key(InputEventKind::KeyDown, "1")});
            game.app->Frame(
                {Key(InputEventKind::KeyUp, "1"), Pointer(InputEventKind::PointerDown, 330, 690)});
            state.ResumeTiming();
        }
        ++frame;
        auto t0 = std::chrono::steady_clock::now();
        game.app->Frame({Pointer(InputEventKind::PointerMove, 330.0f + static_cast<float>(frame % 60), 690)});
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    Report(state, ms, game.app->world());
}

// The three laser ships firing at once while the player's laser is held on the planet. Every 20 s the
// planet is reset (the destroyer's heating would otherwise have blown it up) and all four go again.
void BM_FrameLaserShips(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_lasers").string());
    std::vector<double> ms;
    long frame = 0;
    for (auto _ : state) {
        if (frame % 1800 == 0) {
            state.PauseTiming();
            game.app->Frame({Key(InputEventKind::KeyDown, "R")});
            game.app->Frame({Key(InputEventKind::KeyUp, "R")});
            game.Deploy("3");  // orbiting ship
            game.Deploy("6");  // charging ship
            game.Deploy("T");  // planet destroyer
            game.app->Frame({Key(InputEventKind::KeyDown, "1")});
            game.app->Frame(
                {Key(InputEventKind::KeyUp, "1"), Pointer(InputEventKind::PointerDown, 360, 640)});
            state.ResumeTiming();
        }
        ++frame;
        auto t0 = std::chrono::steady_clock::now();
        game.app->Frame();
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    Report(state, ms, game.app->world());
}

// The two creatures in flight at once beside the held laser: the dragon winding around the planet
// and firing, the worm tunnelling through it; both are sent again every 20 seconds.
void BM_FrameCreatures(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_creatures").string());
    std::vector<double> ms;
    long frame = 0;
    for (auto _ : state) {
        if (frame % 1800 == 0) {
            state.PauseTiming();
            game.Deploy("0");  // twin dragon
            game.Deploy("Y");  // space worm
            game.app->Frame({Key(InputEventKind::KeyDown, "1")});
            game.app->Frame(
                {Key(InputEventKind::KeyUp, "1"), Pointer(InputEventKind::PointerDown, 330, 690)});
            state.ResumeTiming();
        }
        ++frame;
        auto t0 = std::chrono::steady_clock::now();
        game.app->Frame({Pointer(InputEventKind::PointerMove, 330.0f + static_cast<float>(frame % 60), 690)});
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    Report(state, ms, game.app->world());
}

BENCHMARK(BM_FrameIdle)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeavy)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLaserShips)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCreatures)->UseManualTime()->Iterations(5400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
