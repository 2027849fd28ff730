#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/scene/scene.h"
#include "engine/storage/storage.h"
#include "game/GameComponents.h"
#include "game/objects/SimplePool.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GameSettings.h"

namespace velmora {

namespace fs = std::filesystem;

GameApp::GameApp(Options options) : options_(std::move(options)) {
    WorldOptions wo;
    wo.seed = options_.seed;
    wo.virtualClock = options_.headless;
    world_ = std::make_unique<World>(wo);
}

GameApp::~GameApp() {
    // Scene objects go first: their handlers may still reach the services below.
    world_.reset();
}

bool GameApp::Init() {
    World& w = *world_;
    RegisterSceneComponents(registry_);
    RegisterGameComponents(registry_);
    resources_ = std::make_unique<Resources>(w, options_.dataDir, registry_);
    RegisterVisualAssetLoaders(*resources_);

    fs::path profile = options_.profileDir.empty() ? DefaultPlayerDataDirectory() : fs::path(options_.profileDir);
    store_ = KeyValueStore::Open(profile / "prefs.sqlite", [&w](std::string_view line) { w.log().Write(line); });
    if (!store_) {
        w.log().Write("The player's store cannot be kept in " + profile.string() + "; this run will not remember anything.");
        store_ = KeyValueStore::OpenInMemory();
    }

    screen_.width = options_.windowWidth;
    screen_.height = options_.windowHeight;
    screen_.safeArea = Rect{0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
    screen_.renderWidth = screen_.width;
    screen_.renderHeight = screen_.height;
    screen_.platform = 7;

    w.SetService<Resources>(resources_.get());
    w.SetService<KeyValueStore>(store_.get());
    w.SetService<Screen>(&screen_);
    w.SetService<TweenManager>(&tweens_);
    w.SetService<Input>(&input_);

    try {
        ApplyGameSettings(LoadGameSettings(*resources_));
        // Every template and scene is parsed before the game starts, so a broken data file stops the
        // run at once with one line naming it, and nothing is left half set up.
        resources_->ValidateAll();
        if (!options_.replay.empty()) replay_.emplace(ReplayScript::Load(options_.replay));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }

    w.SetSceneLoader([this](World& world, const std::string& name) { resources_->LoadScene(world, name); });
    w.AddSystem(FramePhase::Input, [this] { InputPhase(); });
    w.AddSystem(FramePhase::Tweens, [this] { tweens_.Update(world_->time().deltaTime, world_->time().unscaledDeltaTime); });
    try {
        w.LoadScene("Loading");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

void GameApp::InputPhase() {
    std::vector<InputEvent> events;
    if (replay_) events = replay_->EventsUntil(world_->time().unscaledTime);
    if (!options_.record.empty()) recorder_.Record(world_->time().unscaledTime, events);
    input_.NewFrame(events);
    // The desktop always has the local network; the game only checks whether it is reachable.
    screen_.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
}

int GameApp::Run() {
    if (!Init()) return 1;
    World& w = *world_;
    int code = 0;
    for (std::int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        w.Step(options_.frameTime);
        if (w.quitRequested()) {
            code = w.exitCode();
            break;
        }
        if (input_.QuitRequested()) break;
    }
    if (!options_.record.empty() && !recorder_.Save(options_.record))
        std::fprintf(stderr, "cannot write the recording to %s\n", options_.record.c_str());
    if (!options_.dumpState.empty() && !WriteStateDump()) {
        std::fprintf(stderr, "cannot write the state dump to %s\n", options_.dumpState.c_str());
        if (code == 0) code = 1;
    }
    return code;
}

Json GameApp::StateDump() const {
    Json j;
    const Time& t = world_->time();
    j["frame"] = t.frameCount;
    j["time"] = t.time;
    j["scene"] = world_->activeSceneName();
    Json pools = Json::object();
    for (auto& [prefab, pool] : SimplePool::pools(*world_).pools) {
        std::string path = resources_->TemplatePathOf(prefab);
        if (path.empty()) path = prefab->name();
        pools[path] = {{"active", pool->ActiveCount()}, {"inactive", pool->InactiveCount()}};
    }
    j["pools"] = pools;
    Json prefs = Json::object();
    for (auto& e : store_->Entries()) {
        std::visit([&](auto&& v) { prefs[e.key] = v; }, e.value);
    }
    j["prefs"] = prefs;
    if (GameMgr* gm = GameMgr::instance) {
        j["startup"] = gm->startupSteps;
        if (!gm->startupError.empty()) j["startupError"] = gm->startupError;
    }
    j["handlerFailures"] = world_->handlerFailures();
    return j;
}

bool GameApp::WriteStateDump() const {
    std::ofstream out(options_.dumpState);
    if (!out) return false;
    out << StateDump().dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return static_cast<bool>(out);
}

}  // namespace velmora
