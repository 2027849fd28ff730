#pragma once
// The whole game, headless, brought to the home carousel and stepped frame by frame, with helpers
// that press, drag and type the way a player does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/SimplePool.h"
#include "game/planet/PlanetMgr.h"
#include "tests/e2e/game_run.h"

namespace velmora::testing {

class PlanetGame {
  public:
    explicit PlanetGame(Options options) : frameTime_(options.frameTime), app_(std::move(options)) {}
    static Options Headless(const std::string& tag, float frameTime = 1.0f / 90.0f) {
        Options o = HeadlessOptions(TempDir(tag) / "profile", -1);
        o.frameTime = frameTime;
        return o;
    }

    // Starts the game and runs it until the planet manager shows the home carousel.
    [[nodiscard]] bool BootToHome() {
        if (!app_.Start()) return false;
        for (int i = 0; i < 400; ++i) {
            app_.Frame();
            if (PlanetMgr* pm = world().Service<PlanetMgr>(); pm && pm->corouSlidePlanet) return true;
        }
        return false;
    }
    // Home, then play on the current planet, with one frame for the hull to be built.
    [[nodiscard]] bool BootToPlay() {
        if (!BootToHome()) return false;
        pm().EnterGameplay();
        Frames(1);
        return true;
    }

    GameApp& app() { return app_; }
    World& world() { return app_.world(); }
    PlanetMgr& pm() { return *world().Service<PlanetMgr>(); }
    VoxelVolume& volume() { return pm().targetVolumeGenerator->volume(); }
    Transform& surface(int i) { return *pm().Surface(i); }
    [[nodiscard]] float frameTime() const { return frameTime_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Frame();
    }
    // Runs frames until `seconds` of game time have gone by.
    void Seconds(float seconds) {
        double until = world().time().time + seconds;
        while (world().time().time + 1e-6 < until) app_.Frame();
    }
    void Event(InputEventKind kind, float x = 0, float y = 0, std::string key = {}) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.key = std::move(key);
        app_.Frame({e});
    }
    // A key pressed in one frame and released in the next.
    void Key(const std::string& key) {
        Event(InputEventKind::KeyDown, 0, 0, key);
        Event(InputEventKind::KeyUp, 0, 0, key);
    }
    // A press and release at the centre of the shown button at a UI path ("bt_home",
    // "containWeapons/3"), as a finger does; false when no such button is shown.
    [[nodiscard]] bool Tap(const std::string& path) {
        std::string error;
        const UISystem* ui = world().Service<UISystem>();
        Button* button = ui ? ui->FindShownButton(path, error) : nullptr;
        std::optional<Vector2> at = button ? ui->CentreOf(*button) : std::nullopt;
        if (!at) return false;
        Event(InputEventKind::PointerDown, at->x, at->y);
        Event(InputEventKind::PointerUp, at->x, at->y);
        return true;
    }
    // Press, drag in even steps over `steps` frames, release: the pointer's path on the screen.
    void Drag(Vector2 from, Vector2 to, int steps = 6) {
        Event(InputEventKind::PointerDown, from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            Event(InputEventKind::PointerMove, p.x, p.y);
        }
        Event(InputEventKind::PointerUp, to.x, to.y);
    }

    // Live clones of a pooled template.
    int ActiveInPool(const std::string& path) {
        for (auto& [prefab, pool] : SimplePool::pools(world()).pools)
            if (prefab->name() == path) return pool->ActiveCount();
        return 0;
    }

  private:
    float frameTime_;
    GameApp app_;
};

}  // namespace velmora::testing
