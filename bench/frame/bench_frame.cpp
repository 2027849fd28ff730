// The headless cost of one frame of the game in play: an empty sky, and a heavy scene with the laser
// held on the planet while a meteorite shower, an electric bomb and small rockets are deployed again
// and again; the three laser ships; the dragon and the worm in flight beside the held laser; all
// fifteen weapons at once. Prints median and p99 per frame, and the pool sizes and memory after the
// run, so growth over thousands of frames shows. With VELMORA_BENCH_SLOW set, the all-weapons case
// also lists every frame slower than kSlowFrameMs with its phases, to show where a spike comes from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/render/renderer.h"
#include "game/objects/SimplePool.h"
#include "game/planet/PlanetMgr.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"

namespace velmora {
namespace {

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
        // Offline, so no ad covers the game, and with every entry open as a watched video leaves
        // it: the weapon keys press their buttons, and a locked one would ask for a video instead.
        o.network = NetworkReachability::NotReachable;
        app = std::make_unique<GameApp>(o);
        if (!app->Start()) std::abort();
        for (int i = 0; i < 90; ++i) app->Frame();  // loading, then home
        GameDataMgr& data = *app->world().Service<GameMgr>()->gameDataMgr;
        for (auto& row : data.dataPlanets) row.isUnlockByAds = false;
        for (auto& row : data.dataWeapons) row.isUnlockByAds = false;
        app->Frame({KeyEvent(InputEventKind::KeyDown, "Return")});
        app->Frame({KeyEvent(InputEventKind::KeyUp, "Return")});
        WaitForTheLoadingOverlay();  // the home screen's closing, then the overlay
        if (!app->world().Service<PlanetMgr>()->IsInGameplay()) std::abort();
    }
    // The loading overlay (entering play, after a reset) takes presses and keys until it has gone.
    void WaitForTheLoadingOverlay() {
        for (int i = 0; i < 120; ++i) app->Frame();
    }
    void Reset() {
        app->Frame({KeyEvent(InputEventKind::KeyDown, "R")});
        app->Frame({KeyEvent(InputEventKind::KeyUp, "R")});
        WaitForTheLoadingOverlay();
    }
    // One weapon: choose it with its key, press on the planet (its centre unless told) and release.
    void Deploy(const char* key, float x = 360, float y = 700) {
        app->Frame({KeyEvent(InputEventKind::KeyDown, key)});
        app->Frame({KeyEvent(InputEventKind::KeyUp, key), PointerEvent(InputEventKind::PointerDown, x, y)});
        app->Frame({PointerEvent(InputEventKind::PointerUp, x, y)});
    }
};

// The 99th percentile of sorted times.
double P99(const std::vector<double>& sorted) {
    return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

void Report(benchmark::State& state, std::vector<double>& ms, World& world) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = P99(ms);
    int pooled = 0;
    for (auto& [tpl, pool] : SimplePool::pools(world).pools) pooled += static_cast<int>(pool->all.size());
    state.counters["pooled_objects"] = pooled;
    state.counters["rss_MB"] = static_cast<double>(ResidentKb()) / 1024.0;
}

// The measured loop of the simpler cases: every `period` frames (from the first) `setUp` runs
// untimed, then each iteration times one frame fed with `input(frame)`.
template <typename SetUp, typename Input>
void TimeFrames(benchmark::State& state, Game& game, long period, SetUp setUp, Input input) {
    std::vector<double> ms;
    long frame = 0;
    for (auto _ : state) {
        if (period > 0 && frame % period == 0) {
            state.PauseTiming();
            setUp();
            state.ResumeTiming();
        }
        ++frame;
        auto t0 = std::chrono::steady_clock::now();
        game.app->Frame(input(frame));
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    Report(state, ms, game.app->world());
}

// The held laser's pointer, swept to and fro along a line so its beam keeps carving new rock.
std::vector<InputEvent> SweptLaser(long frame) {
    return {PointerEvent(InputEventKind::PointerMove, 330.0f + static_cast<float>(frame % 60), 690)};
}
std::vector<InputEvent> NoInput(long) {
    return {};
}
// Chooses the laser and presses on the planet at (x, y), where it stays held.
void HoldLaser(Game& game, float x, float y) {
    game.app->Frame({KeyEvent(InputEventKind::KeyDown, "1")});
    game.app->Frame({KeyEvent(InputEventKind::KeyUp, "1"), PointerEvent(InputEventKind::PointerDown, x, y)});
}

void BM_FrameIdle(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_idle").string());
    TimeFrames(
        state, game, 0, [] {}, NoInput);
}

void BM_FrameHeavy(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_heavy").string());
    // Every two seconds: a meteorite shower, a bomb and small rockets, then the laser held again.
    TimeFrames(
        state, game, 180,
        [&] {
            game.Deploy("W");  // meteorite shower
            game.Deploy("9");  // electric bomb
            game.Deploy("5");  // small rockets
            HoldLaser(game, 330, 690);
        },
        SweptLaser);
}

// The three laser ships firing at once while the player's laser is held on the planet. Every 20 s the
// planet is reset (the destroyer's heating would otherwise have blown it up) and all four go again.
void BM_FrameLaserShips(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_lasers").string());
    TimeFrames(
        state, game, 1800,
        [&] {
            game.Reset();
            game.Deploy("3");  // orbiting ship
            game.Deploy("6");  // charging ship
            game.Deploy("T");  // planet destroyer
            HoldLaser(game, 360, 640);
        },
        NoInput);
}

// The two creatures in flight at once beside the held laser: the dragon winding around the planet
// and firing, the worm tunnelling through it; both are sent again every 20 seconds.
void BM_FrameCreatures(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_creatures").string());
    TimeFrames(
        state, game, 1800,
        [&] {
            game.Deploy("0");  // twin dragon
            game.Deploy("Y");  // space worm
            HoldLaser(game, 330, 690);
        },
        SweptLaser);
}

// Where a frame's time goes: marks at the end of each phase of the world's frame split the time since
// the frame began into input (with the main-thread queue), physics, behaviours (starts, updates,
// routines and tweens), hulls (late updates and the hull rebuild) and render (the scene's submission;
// the null renderer draws nothing). Reported as the mean and p99 of each share.
struct PhaseClock {
    static constexpr double kSlowFrameMs = 3.5;
    static constexpr const char* kNames[] = {"input", "physics", "behaviours", "hulls", "render"};
    static constexpr int kCount = 5;
    std::chrono::steady_clock::time_point last;
    bool timing = false;  // only the timed frames are split
    std::vector<double> ms[kCount];

    explicit PhaseClock(World& world) {
        const FramePhase phases[kCount] = {FramePhase::Input, FramePhase::Physics, FramePhase::Tweens,
                                           FramePhase::Hulls, FramePhase::Render};
        for (int i = 0; i < kCount; ++i)
            world.AddSystem(phases[i], [this, i] {
                if (!timing) return;
                auto now = std::chrono::steady_clock::now();
                ms[i].push_back(std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            });
    }
    void FrameBegins() {
        timing = true;
        last = std::chrono::steady_clock::now();
    }
    void FrameEnds() { timing = false; }
    void Report(benchmark::State& state) {
        if (std::getenv("VELMORA_BENCH_SLOW")) {
            for (std::size_t f = 0; f < ms[0].size(); ++f) {
                double total = 0;
                for (int i = 0; i < kCount; ++i) total += ms[i][f];
                if (total < kSlowFrameMs) continue;
                std::fprintf(stderr, "slow %zu %.2f:", f, total);
                for (int i = 0; i < kCount; ++i) std::fprintf(stderr, " %s %.2f", kNames[i], ms[i][f]);
                std::fprintf(stderr, "\n");
            }
        }
        for (int i = 0; i < kCount; ++i) {
            if (ms[i].empty()) continue;
            double sum = 0;
            for (double d : ms[i]) sum += d;
            std::sort(ms[i].begin(), ms[i].end());
            state.counters[std::string(kNames[i]) + "_mean_ms"] = sum / static_cast<double>(ms[i].size());
            state.counters[std::string(kNames[i]) + "_p99_ms"] = P99(ms[i]);
        }
    }
};

// Shown clones of the pooled templates, the weapons and everything they spawned.
int LiveObjects(World& world) {
    int live = 0;
    for (auto& [tpl, pool] : SimplePool::pools(world).pools)
        for (const ObjectRef& clone : pool->all)
            if (const GameObject* o = clone.Get(); o && o->activeSelf()) ++live;
    return live;
}

// Every weapon at once: from a fresh planet the fourteen weapons the bar sends out are deployed one
// after another at spots spread over the planet and the laser is held on it; every two seconds each
// one whose cool-down has passed goes out again (the worm's is longer), and the laser is held again.
// Every 13 s the planet is reset, before the destroyer's heating would blow it up. Every frame is
// timed, the deployments too (reported apart as deploy_p99_ms); only the reset's frames are not.
void BM_FrameAllWeapons(benchmark::State& state) {
    Game game((std::filesystem::temp_directory_path() / "velmora_bench_all_weapons").string());
    static constexpr const char* kKeys[] = {"2", "3", "4", "5", "6", "7", "8",
                                            "9", "0", "Q", "W", "E", "T", "Y"};
    std::vector<double> flight;
    std::vector<double> deploy;
    std::vector<double> all;
    long live = 0;
    long frame = 0;
    PhaseClock phases(game.app->world());
    auto timed = [&](std::vector<double>& into, std::vector<InputEvent> events) {
        auto t0 = std::chrono::steady_clock::now();
        phases.FrameBegins();
        game.app->Frame(std::move(events));
        phases.FrameEnds();
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        into.push_back(d);
        all.push_back(d);
        return d;
    };
    for (auto _ : state) {
        double spent = 0;
        if (frame % 1170 == 0) {
            state.PauseTiming();
            game.Reset();
            state.ResumeTiming();
        }
        if (frame % 180 == 0) {
            for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i) {
                // Spots on a ring around the planet's centre, well inside its disc.
                const float a = static_cast<float>(i) * 0.45f;
                const float x = 360.0f + 130.0f * std::cos(a);
                const float y = 700.0f + 130.0f * std::sin(a);
                spent += timed(deploy, {KeyEvent(InputEventKind::KeyDown, kKeys[i])});
                spent += timed(deploy, {KeyEvent(InputEventKind::KeyUp, kKeys[i]),
                                        PointerEvent(InputEventKind::PointerDown, x, y)});
                spent += timed(deploy, {PointerEvent(InputEventKind::PointerUp, x, y)});
            }
            spent += timed(deploy, {KeyEvent(InputEventKind::KeyDown, "1")});
            spent += timed(deploy, {KeyEvent(InputEventKind::KeyUp, "1"),
                                    PointerEvent(InputEventKind::PointerDown, 330, 690)});
        }
        ++frame;
        spent += timed(flight, SweptLaser(frame));
        live += LiveObjects(game.app->world());
        state.SetIterationTime(spent / 1000.0);
    }
    Report(state, flight, game.app->world());
    phases.Report(state);
    if (!deploy.empty()) {
        std::sort(deploy.begin(), deploy.end());
        state.counters["deploy_p99_ms"] = P99(deploy);
    }
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        state.counters["all_p99_ms"] = P99(all);
        state.counters["all_max_ms"] = all.back();
    }
    if (const Renderer* r = game.app->world().Service<Renderer>())
        state.counters["draw_items"] = r->LastFrameStats().drawItems;
    state.counters["live_objects_mean"] =
        static_cast<double>(live) / static_cast<double>(std::max(1L, frame));
}

BENCHMARK(BM_FrameIdle)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeavy)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLaserShips)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCreatures)->UseManualTime()->Iterations(5400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAllWeapons)->UseManualTime()->Iterations(7020)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
