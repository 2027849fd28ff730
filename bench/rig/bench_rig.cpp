// The bone-chain rig: one frame of a world whose only component is a rig of N links trailing a head
// that flies a circle. The 0-link case is the frame's own cost; (time(N) - time(0)) / N is the rig's
// cost per segment (ns_per_link counts the frame's own cost in, so it reads high for short chains).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/core.h"
#include "engine/rig/rig.h"

namespace velmora {
namespace {

void BM_RigFrame(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    World world(WorldOptions{.seed = 1});
    world.log().SetEcho(false);
    GameObject* head = world.CreateObject("Head");
    GameObject* body = world.CreateObject("Body", &head->transform());
    for (int i = 0; i < links; ++i)
        world.CreateObject("link" + std::to_string(i), &body->transform())
            ->transform()
            .SetLocalPosition({0, 0, -0.3f * static_cast<float>(i + 1)});
    auto* rig = head->AddComponent<BoneChainRig>();
    rig->chain = body;
    world.Step(1.0f / 90.0f);
    float angle = 0.0f;
    double total = 0.0;
    for (auto _ : state) {
        angle += 3.0f / 11.5f / 90.0f;
        head->transform().SetPosition({11.5f * std::sin(angle), 0.0f, 11.5f * std::cos(angle)});
        head->transform().SetRotation(LookRotation({std::cos(angle), 0.0f, -std::sin(angle)}));
        auto t0 = std::chrono::steady_clock::now();
        world.Step(1.0f / 90.0f);
        double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += d;
        state.SetIterationTime(d);
    }
    if (links > 0)
        state.counters["ns_per_link"] = total * 1e9 / static_cast<double>(state.iterations()) / links;
}

BENCHMARK(BM_RigFrame)->Arg(0)->Arg(15)->Arg(33)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
