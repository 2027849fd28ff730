#pragma once
// The executable's frame loop: sets up the platform services, loads the first scene and runs frames
// (in a window, or headless with a fixed step and null backends) until the player quits or the
// requested number of frames has run.
#include <chrono>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/replay_recorder.h"
#include "engine/input/scripted_input_source.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_renderer.h"
#include "engine/storage/analytics_sink.h"
#include "engine/storage/persistent_data_path.h"
#include "engine/tween/tween.h"

namespace velmora {

class KeyValueStore;

class GameApp {
  public:
    explicit GameApp(Options options);
    ~GameApp();
    // Runs the game; the process exit code.
    int Run();

    World& world() { return *world_; }

    // For tests that drive the game frame by frame. Start sets everything up and loads the first
    // scene, as Run does before its first frame; Frame runs one frame of the fixed frame time,
    // delivering `events` as if they had come from the window.
    [[nodiscard]] bool Start() { return Init(); }
    void Frame(std::vector<InputEvent> events = {});
    [[nodiscard]] bool SaveScreenshot(const std::string& file) const;
    // Pins what the game reads as the network's reachability from the next frame on (empty: the
    // machine's own interfaces again), as --network does at start.
    void SetNetwork(std::optional<NetworkReachability> network);
    // What --dump-state writes, now.
    [[nodiscard]] Json StateDump() const;

  private:
    bool Init();
    bool OpenDisplay();
    void InputPhase();
    void PaceFrame();
    // Reads the network's reachability into the screen record: the pinned value, or the machine's
    // interfaces, looked at again once a second.
    void ReadReachability();
    // Prints a start-up failure, with what to do when the data folder lacks its generated assets.
    void ReportStartupFailure(const std::exception& e) const;
    // What to do instead when a start-up error comes from a data folder without generated assets.
    void ReportStartupHint(const std::string& what) const;
    bool WriteStateDump() const;
    // --render-model: the template's picture instead of a game; the process exit code.
    int RenderModel();
    // --render-list: every picture of the list instead of a game; the process exit code.
    int RenderList();

    Options options_;
    std::unique_ptr<World> world_;
    ComponentRegistry registry_;
    std::unique_ptr<Resources> resources_;
    Screen screen_;
    std::unique_ptr<KeyValueStore> store_;
    PersistentDataPath dataPath_;
    std::unique_ptr<JsonLinesAnalytics> analytics_;
    TweenManager tweens_;
    Input input_;
    std::optional<ScriptedInputSource> replay_;
    ReplayRecorder recorder_;
    std::vector<InputEvent> injected_;  // from Frame, for the next input phase
    // Declared last so they go first: the renderer before its window.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    bool fixedStep_ = true;
    double nextReachabilityRead_ = 0.0;  // unscaled time of the next look at the interfaces
    // When the next windowed frame is due; set by the first paced frame.
    std::optional<std::chrono::steady_clock::time_point> nextFrameDue_;
};

}  // namespace velmora
