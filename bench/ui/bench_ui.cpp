// The UI's per-frame work on a screen like the gameplay one: a scroll view of 15 weapon buttons
// (sliced image, icon, filled cool-down overlay, outlined label) plus a header of 4 buttons.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/text_metrics.h"
#include "engine/scene/scene_renderer.h"
#include "engine/ui/ui.h"

namespace velmora {
namespace {

// Builds the whole screen in its constructor, so a benchmark that makes one before its loop leaves
// the set-up out of the measured time. The world is handed the addresses of members here, so a
// Screenful must stay where it was built and not be copied or moved.
struct Screenful {
    explicit Screenful(bool wrapLabels = false) {
        world.log().SetEcho(false);
        world.SetService<Screen>(&screen);
        world.SetService<Input>(&input);
        renderer = CreateNullRenderer();
        scene = std::make_unique<SceneRenderer>(world, *renderer);
        world.SetService<SceneRenderer>(scene.get());
        ui = &InstallUI(world);
        GameObject* layer = world.CreateObject("CanvasHome");
        layer->AddComponent<Canvas>();
        // Makes a child of parent with its rectangle filled in and returns the object, so callers
        // can chain the graphic onto it or use it as the next parent.
        auto element = [&](GameObject* parent, const char* name, Vector2 amin, Vector2 amax, Vector2 pos,
                           Vector2 size) {
            GameObject* o = world.CreateObject(name, &parent->transform());
            auto* rt = o->AddComponent<RectTransform>();
            rt->anchorMin = amin;
            rt->anchorMax = amax;
            rt->anchoredPosition = pos;
            rt->sizeDelta = size;
            return o;
        };
        for (int i = 0; i < 4; ++i) {
            GameObject* b = element(layer, "bt", {0, 1}, {0, 1}, {150.0f + 200 * i, -150}, {160, 160});
            b->AddComponent<UIImage>();
            b->AddComponent<Button>();
        }
        GameObject* bar = element(layer, "containWeapons", {0, 0}, {1, 0}, {0, 200}, {0, 300});
        bar->AddComponent<UIImage>()->type = ImageType::Sliced;
        auto* scroll = bar->AddComponent<ScrollRect>();
        // The width is 15 slots of 220 and must change together with the loop below: button
        // centres run from 110 to 110 + 220 * 14 = 3190, half a slot short of 3300.
        GameObject* content = element(bar, "Content", {0, 0}, {0, 1}, {0, 0}, {15 * 220.0f, 0});
        scroll->content = content->GetComponent<RectTransform>();
        for (int i = 0; i < 15; ++i) {
            GameObject* b =
                element(content, "bt_weapon", {0, 0.5f}, {0, 0.5f}, {110.0f + 220 * i, 0}, {200, 260});
            b->AddComponent<UIImage>()->type = ImageType::Sliced;
            b->AddComponent<Button>();
            element(b, "img_weapon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {140, 140})
                ->AddComponent<UIImage>();
            auto* overlay = element(b, "img_overlay", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {160, 160})
                                ->AddComponent<UIImage>();
            overlay->type = ImageType::Filled;
            overlay->fillAmount = 0.4f;
            auto* label = element(b, "txt_name", {0, 0}, {1, 0}, {0, 30}, {0, 60})->AddComponent<UIText>();
            label->text = "Weapon";
            label->effect = TextEffect::Outline;
            label->wrap = wrapLabels;
        }
    }
    // Members are destroyed in reverse order: scene goes before the renderer it refers to, and
    // world, declared first, outlives everything built on it.
    World world;
    Screen screen;
    Input input;
    UISystem* ui = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SceneRenderer> scene;
};

void BM_PointerOverUI(benchmark::State& state) {
    Screenful s;
    for (auto _ : state) benchmark::DoNotOptimize(s.ui->Raycast({360, 300}));
}
BENCHMARK(BM_PointerOverUI);

void BM_UIEventUpdateWithATap(benchmark::State& state) {
    Screenful s;
    InputEvent down, up;
    down.kind = InputEventKind::PointerDown;
    up.kind = InputEventKind::PointerUp;
    down.x = up.x = 120;
    down.y = up.y = 300;
    // Press and release share one position and arrive in the same frame, so each iteration is a
    // complete tap. The list is built once, outside the timed loop.
    std::vector<InputEvent> events{down, up};
    for (auto _ : state) {
        // Feeding the events is timed along with the UI update.
        s.input.NewFrame(events);
        s.ui->Update();
    }
}
BENCHMARK(BM_UIEventUpdateWithATap);

void BM_UISubmit(benchmark::State& state) {
    Screenful s;
    for (auto _ : state) s.scene->Render();
    // Read once after the loop, so it describes the last frame and is not an average. The screen
    // holds 65 graphics to compare it with: 50 images and 15 labels.
    state.counters["screenItems"] = s.renderer->LastFrameStats().screenItems;
}
BENCHMARK(BM_UISubmit);

// The same screen with every label wrapping: after the first frame the wrapped lines are kept.
void BM_UISubmitWrapped(benchmark::State& state) {
    Screenful s(true);
    // The first frame's wrapping falls inside the timed loop, so its cost is spread over the
    // iterations of the run.
    for (auto _ : state) s.scene->Render();
}
BENCHMARK(BM_UISubmitWrapped);

// Wrapping a popup's body the first time it is drawn (or after its text changed), measured with the
// renderer's fonts.
void BM_WrapText(benchmark::State& state) {
    TextMetrics metrics;
    // The two literals join into one string without a line break, so breaks in the result come
    // from wrapping.
    const std::string body =
        "No video is available right now. Please try again later, or pick a planet that is already "
        "unlocked to go on breaking things.";
    // Returns widths at size 60 in the same unit as the 1000 limit given to WrapText; it holds
    // metrics by reference.
    auto width = [&](std::string_view line) { return metrics.Width(line, TextFont::Regular, 60.0f); };
    for (auto _ : state) benchmark::DoNotOptimize(WrapText(body, 1000.0f, width));
}
BENCHMARK(BM_WrapText);

}  // namespace
}  // namespace velmora

// Stays outside the namespaces because it defines the program's main; the BENCHMARK lines above
// have registered their functions before main runs.
BENCHMARK_MAIN();
