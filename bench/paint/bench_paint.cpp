// Cost of one burn mark on a planet surface, at the game's sizes: a laser marks every frame and an
// asteroid shower marks 29 times in a row. Each iteration paints a fresh spot (marks on an already
// open spot are cheaper than a first burn) and drains the dirty rectangles as a renderer would.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/paint/paint.h"

namespace {

using namespace velmora;

constexpr float kSurfaceRadius = 8.3f;

PaintableTexture Surface(int width, int height) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4, 200);
    return PaintableTexture(width, height, std::move(px));
}

// Points spread evenly over the sphere (a Fibonacci lattice), poles and seam included.
std::vector<glm::vec3> HitPoints(int count) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < count; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(1.0f - y * y);
        const float a = 2.39996323f * static_cast<float>(i);
        out.emplace_back(r * std::cos(a) * kSurfaceRadius, y * kSurfaceRadius,
                         r * std::sin(a) * kSurfaceRadius);
    }
    return out;
}

template <class P>
void MarkOnce(benchmark::State& state, P& painter) {
    PaintableTexture texture =
        Surface(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) / 2);
    painter.radius = static_cast<float>(state.range(1)) / 10.0f;
    painter.hardness = 1.0f;
    painter.AddTarget({&texture, glm::mat4(1.0f), kSurfaceRadius});
    const std::vector<glm::vec3> hits = HitPoints(997);
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::vec3 hit = hits[i++ % hits.size()];
        if (i % hits.size() == 0) texture.Clear();
        painter.HandleHitPoint(false, 0, 0.0f, 0, hit, glm::quat(glm::vec3(0, 0, -1), glm::normalize(hit)));
        benchmark::DoNotOptimize(texture.TakeDirtyRects());
    }
}

void BM_SphereMark(benchmark::State& state) {
    SpherePainter painter;
    MarkOnce(state, painter);
}
void BM_DecalMark(benchmark::State& state) {
    DecalPainter painter;
    MarkOnce(state, painter);
}

// Arguments: texture width, mark radius in tenths of a unit (11: the laser; 26: a shock wave).
BENCHMARK(BM_SphereMark)->Args({1024, 11})->Args({2048, 11})->Args({1024, 26})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecalMark)->Args({1024, 12})->Args({2048, 12})->Unit(benchmark::kMicrosecond);

// An asteroid shower's 29 explosion marks in one frame.
void BM_AsteroidShower(benchmark::State& state) {
    PaintableTexture texture = Surface(1024, 512);
    SpherePainter painter;
    painter.radius = 1.5f;
    painter.AddTarget({&texture, glm::mat4(1.0f), kSurfaceRadius});
    const std::vector<glm::vec3> hits = HitPoints(29 * 31);
    std::size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 29; ++k) {
            const glm::vec3 hit = hits[i++ % hits.size()];
            painter.HandleHitPoint(false, 0, 0.0f, 0, hit,
                                   glm::quat(glm::vec3(0, 0, -1), glm::normalize(hit)));
        }
        if (i % hits.size() == 0) texture.Clear();
        benchmark::DoNotOptimize(texture.TakeDirtyRects());
    }
}
BENCHMARK(BM_AsteroidShower)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
