#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/AdsState.h"
#include "engine/ads/ads.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_assets.h"
#include "engine/core/analytics.h"
#include "engine/fx/fx.h"
#include "engine/net/net.h"
#include "engine/rig/rig.h"
#include "engine/scene/physics_components.h"
#include "engine/scene/scene.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/GameComponents.h"
#include "game/GameManagerSetup.h"
#include "game/objects/RenderModelList.h"
#include "game/objects/RenderModelTo2D.h"
#include "game/objects/SimplePool.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/ModelConfigGameServer.h"
#include "game/services/RemoteConfigMgr.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UIMgr.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIHome.h"
#include "game/weapons/BaseWeaponController.h"
#include "game/weapons/LaserController.h"
#include "game/weapons/LaserShipStage.h"
#include "game/weapons/ShipShieldController.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {
const char* NetworkReachabilityName(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}
}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {
    WorldOptions wo;
    wo.seed = options_.seed;
    wo.virtualClock = options_.headless;
    world_ = std::make_unique<World>(wo);
}

GameApp::~GameApp() {
    // The renderer reports to the world's log, which goes with the world.
    if (renderer_) renderer_->SetLog(nullptr);
    // Scene objects go first: their handlers may still reach the services below.
    world_.reset();
    sceneRenderer_.reset();
    renderer_.reset();
    window_.reset();
}

bool GameApp::OpenDisplay() {
    fixedStep_ = options_.headless || options_.fixedStep;
    if (!options_.headless) {
        WindowDesc desc;
        desc.width = options_.windowWidth;
        desc.height = options_.windowHeight;
        // Frames are paced to the game's own target rate (60, then 90), not the display's.
        desc.vsync = false;
        desc.pixelSurface = !options_.presentThroughGl;
        auto win = Window::Create(desc);
        if (win.Ok()) {
            window_ = std::move(win).Value();
            auto gl = CreateGlRenderer(*window_);
            if (gl.Ok()) {
                renderer_ = std::move(gl).Value();
            } else {
                std::fprintf(stderr, "velmora: no OpenGL 3.3 (%s); running without drawing\n",
                             gl.Error().What().c_str());
                window_.reset();
            }
        } else {
            std::fprintf(stderr, "velmora: no display (%s); running without a window\n",
                         win.Error().What().c_str());
        }
        if (!window_ && options_.frames < 0) return false;
    }
    if (!renderer_) renderer_ = CreateNullRenderer();
    renderer_->SetLog(&world_->log());
    if (window_) {
        options_.windowWidth = window_->Width();
        options_.windowHeight = window_->Height();
    }
    return true;
}

bool GameApp::Init() {
    World& w = *world_;
    if (!OpenDisplay()) return false;
    RegisterSceneComponents(registry_);
    RegisterUIComponents(registry_);
    RegisterPhysicsComponents(registry_);
    RegisterFxComponents(registry_);
    RegisterAnimComponents(registry_);
    RegisterRigComponents(registry_);
    RegisterGameComponents(registry_);
    resources_ = std::make_unique<Resources>(w, options_.dataDir, registry_);
    RegisterVisualAssetLoaders(*resources_);
    RegisterAudioLoaders(*resources_);

    fs::path profile =
        options_.profileDir.empty() ? DefaultPlayerDataDirectory() : fs::path(options_.profileDir);
    auto opened =
        KeyValueStore::Open(profile / "prefs.sqlite", [&w](std::string_view line) { w.log().Write(line); });
    if (opened.Ok()) {
        store_ = std::move(opened).Value();
    } else {
        w.log().Write(opened.Error().What());
        w.log().Write("The player's store cannot be kept in " + profile.string() +
                      "; this run will not remember anything.");
        store_ = KeyValueStore::OpenInMemory();
    }
    dataPath_.directory = profile;
    // Analytics events: bounded JSON lines next to the store.
    analytics_ = std::make_unique<JsonLinesAnalytics>(JsonLinesAnalyticsDef{profile / "analytics.jsonl"});

    screen_.width = options_.windowWidth;
    screen_.height = options_.windowHeight;
    screen_.safeArea = Rect{0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
    screen_.renderWidth = screen_.width;
    screen_.renderHeight = screen_.height;
    screen_.platform = Screen::kPlatformDesktop;

    w.SetService<Resources>(resources_.get());
    w.SetService<KeyValueStore>(store_.get());
    w.SetService<PersistentDataPath>(&dataPath_);
    w.SetService<Screen>(&screen_);
    w.SetService<TweenManager>(&tweens_);
    w.SetService<Input>(&input_);
    InstallGameManagerSetup(w);
    sceneRenderer_ = std::make_unique<SceneRenderer>(w, *renderer_);
    w.SetService<SceneRenderer>(sceneRenderer_.get());
    w.SetService<Renderer>(renderer_.get());
    // Sound: silent in a headless run; without a sound card, SDL's dummy driver and one log line.
    // Voices end on the world's wall clock, as the delays that recycle their objects do.
    AudioDeviceDef audio;
    audio.backend = options_.headless ? AudioBackendKind::Null : AudioBackendKind::Sdl;
    audio.clock = [&w] { return w.timers().Now(); };
    audio.log = [&w](std::string_view line) { w.log().Write(line); };
    auto device = std::make_shared<AudioDevice>(AudioDevice::Open(audio));
    w.KeepAlive(device);
    w.SetService<AudioDevice>(device.get());

    try {
        auto settings =
            std::make_shared<GameSettings>(LoadGameSettings(*resources_, options_.settingOverrides));
        w.KeepAlive(settings);
        w.SetService<GameSettings>(settings.get());
        // One HTTP client for the whole run: https only, the engine's time-outs and body cap, its
        // callbacks handed to the main-thread queue. It goes with the world, after every object.
        HttpClientSettings http;
        if (!settings->httpCaBundle.empty()) {
            fs::path ca = settings->httpCaBundle;
            http.caBundlePath = (ca.is_relative() ? resources_->dataDir() / ca : ca).string();
        }
        http.httpsOnly = true;
        auto client = std::make_shared<HttpClient>(
            http, [&w](std::function<void()> task) { w.mainThread().Post(std::move(task)); });
        w.KeepAlive(client);
        w.SetService<HttpClient>(client.get());
        // The ad SDK with the desktop network behind it: its fills follow the run's seed, and it
        // loads nothing while the platform reports no network.
        auto analytics = std::make_shared<Analytics>(&w.log(), analytics_.get());
        w.KeepAlive(analytics);
        w.SetService<Analytics>(analytics.get());
        auto ads = std::make_shared<AdSdk>(w, DesktopAdSdkDef(*settings, options_.seed, screen_));
        w.KeepAlive(ads);
        w.SetService<AdSdk>(ads.get());
        // Every template and scene is parsed before the game starts, so a broken data file stops the
        // run at once with one line naming it, and nothing is left half set up.
        resources_->ValidateAll();
        if (std::optional<std::string> style = resources_->LoadText(UIStyleSheet::kPath)) {
            auto sheet = UIStyleSheet::Load(*resources_, *style, registry_);
            w.KeepAlive(sheet);
            w.SetService<UIStyleSheet>(sheet.get());
        }
        if (!options_.replay.empty()) replay_.emplace(ReplayScript::Load(options_.replay));
    } catch (const std::exception& e) {
        ReportStartupFailure(e);
        return false;
    }

    w.SetSceneLoader([this](World& world, const std::string& name) { resources_->LoadScene(world, name); });
    w.AddSystem(FramePhase::Input, [this] { InputPhase(); });
    // Presses reach the UI right after the input is read, before any behaviour's update.
    UISystem& ui = InstallUI(w);
    // A full-screen ad covers the screens: they are not drawn over it and take no press under it.
    ui.coveredBy = [&w] {
        const AdSdk* sdk = w.Service<AdSdk>();
        return sdk && sdk->IsFullScreenAdShowing();
    };
    if (replay_)
        replay_->SetTapResolver([&ui](const std::string& path, std::string& error) -> std::optional<Vector2> {
            Button* button = ui.FindShownButton(path, error);
            return button ? ui.CentreOf(*button) : std::nullopt;
        });
    w.AddSystem(FramePhase::Tweens,
                [this] { tweens_.Update(world_->time().deltaTime, world_->time().unscaledDeltaTime); });
    InstallVoxelWorld(w);
    ConfigureGameLayers(InstallPhysics(w));
    w.AddSystem(FramePhase::Render, [this] {
        sceneRenderer_->Render();
        if (window_) window_->Swap();
    });
    if (options_.Renders()) return true;
    w.LoadScene("Loading");
    if (!w.quitRequested()) return true;
    // The scene's error line is in the log already; only the hint about the data folder follows it.
    ReportStartupHint(w.sceneLoadError());
    return false;
}

namespace {
// Sounds and textures are made by the build into its own data folder; a folder with none of them
// (the repository's data/, say) cannot run the game.
bool HasGeneratedAssets(const fs::path& dataDir) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path ext = it->path().extension();
        if (ext == ".wav" || ext == ".png") return true;
    }
    return false;
}
}  // namespace

void GameApp::ReportStartupFailure(const std::exception& e) const {
    std::fprintf(stderr, "%s\n", e.what());
    ReportStartupHint(e.what());
}

void GameApp::ReportStartupHint(const std::string& what) const {
    if (what.find("no resource at") != std::string::npos && !HasGeneratedAssets(resources_->dataDir()))
        std::fprintf(stderr,
                     "%s: generated assets missing: run ./scripts/play, or pass the build's data folder\n",
                     resources_->dataDir().string().c_str());
}

void GameApp::SetNetwork(std::optional<NetworkReachability> network) {
    options_.network = network;
    nextReachabilityRead_ = 0.0;
}

void GameApp::ReadReachability() {
    if (options_.network) {
        screen_.reachability = *options_.network;
        return;
    }
    // Listing the interfaces is a round trip to the kernel: once a second is plenty for a wait
    // that checks every frame.
    const double now = world_->time().unscaledTime;
    if (now < nextReachabilityRead_) return;
    nextReachabilityRead_ = now + 1.0;
    screen_.reachability = Reachability();
}

void GameApp::InputPhase() {
    std::vector<InputEvent> events;
    if (window_) window_->PollEvents(events);
    if (replay_) {
        auto scripted = replay_->EventsUntil(world_->time().unscaledTime);
        events.insert(events.end(), scripted.begin(), scripted.end());
    }
    events.insert(events.end(), injected_.begin(), injected_.end());
    injected_.clear();
    if (replay_ && !replay_->error().empty() && !world_->quitRequested()) {
        std::fprintf(stderr, "%s\n", replay_->error().c_str());
        world_->RequestQuit(1);
    }
    if (!options_.record.empty()) recorder_.Record(world_->time().unscaledTime, events);
    input_.NewFrame(events);
    // F11 is the window's own key: full screen and back, whatever the game is showing.
    if (window_ && input_.KeyDownThisFrame("F11")) {
        std::string why;
        if (!window_->ToggleFullScreen(&why)) world_->log().Write("Full screen refused: " + why);
    }
    if (input_.ResizedThisFrame() && input_.windowWidth() > 0 && input_.windowHeight() > 0) {
        screen_.width = input_.windowWidth();
        screen_.height = input_.windowHeight();
        screen_.safeArea = Rect{0, 0, static_cast<float>(screen_.width), static_cast<float>(screen_.height)};
    }
    ReadReachability();
}

int GameApp::RenderModel() {
    std::string name = options_.renderOut;
    if (!RenderModelTo2D::IsSafeFileName(name)) {
        std::fprintf(stderr, "velmora: --out %s: a file name only (no \"/\", \"\\\" or \"..\")\n",
                     name.c_str());
        return 2;
    }
    if (name.size() > 4 && name.ends_with(".png")) name.resize(name.size() - 4);
    Result<std::string> written = Result<std::string>::Fail("");
    try {
        written = RenderModelTo2D::RenderTemplate(*world_, options_.renderModel, options_.renderSize, name);
    } catch (const std::exception& e) {
        written = Result<std::string>::Fail(e.what());
    }
    if (!written.Ok()) {
        std::fprintf(stderr, "velmora: --render-model %s: %s\n", options_.renderModel.c_str(),
                     written.Error().What().c_str());
        return 1;
    }
    std::printf("%s\n", written.Value().c_str());
    return 0;
}

int GameApp::RenderList() {
    const auto start = std::chrono::steady_clock::now();
    Result<std::vector<std::string>> written = Result<std::vector<std::string>>::Fail("");
    try {
        written = RenderModelList::RenderAll(*world_, options_.renderList, options_.renderOutDir);
    } catch (const std::exception& e) {
        written = Result<std::vector<std::string>>::Fail(e.what());
    }
    if (!written.Ok()) {
        std::fprintf(stderr, "velmora: --render-list %s: %s\n", options_.renderList.c_str(),
                     written.Error().What().c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu pictures in %s (%.2f s)\n", written.Value().size(), options_.renderOutDir.c_str(),
                seconds);
    return 0;
}

int GameApp::Run() {
    // A picture needs a renderer: without one the exit code says so (3), apart from other failures.
    if (!Init()) return options_.Renders() && !window_ ? 3 : 1;
    if (!options_.renderList.empty()) return RenderList();
    if (!options_.renderModel.empty()) return RenderModel();
    World& w = *world_;
    int code = 0;
    auto last = std::chrono::steady_clock::now();
    for (std::int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        float dt = options_.frameTime;
        if (!fixedStep_) {
            PaceFrame();
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        w.Step(dt);
        if (w.quitRequested()) {
            code = w.exitCode();
            break;
        }
        if (input_.QuitRequested()) break;
    }
    if (!options_.screenshot.empty() && !renderer_->SaveScreenshotPng(options_.screenshot)) {
        std::fprintf(stderr, "cannot write the screenshot to %s\n", options_.screenshot.c_str());
        if (code == 0) code = 1;
    }
    if (!options_.record.empty() && !recorder_.Save(options_.record))
        std::fprintf(stderr, "cannot write the recording to %s\n", options_.record.c_str());
    if (!options_.dumpState.empty() && !WriteStateDump()) {
        std::fprintf(stderr, "cannot write the state dump to %s\n", options_.dumpState.c_str());
        if (code == 0) code = 1;
    }
    return code;
}

void GameApp::Frame(std::vector<InputEvent> events) {
    injected_ = std::move(events);
    world_->Step(options_.frameTime);
}

bool GameApp::SaveScreenshot(const std::string& file) const {
    return renderer_ && renderer_->SaveScreenshotPng(file);
}

void GameApp::PaceFrame() {
    // Sleep until the next frame is due at the game's target rate; many quantities in the game are
    // per frame, so a faster loop would change how it plays.
    using clock = std::chrono::steady_clock;
    if (!nextFrameDue_) nextFrameDue_ = clock::now();
    clock::time_point& next = *nextFrameDue_;
    int rate = std::max(1, world_->time().targetFrameRate);
    auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / rate));
    auto now = clock::now();
    if (next > now) std::this_thread::sleep_until(next);
    next = std::max(next + period, clock::now() - period);
}

Json GameApp::StateDump() const {
    Json j;
    const Time& t = world_->time();
    j["frame"] = t.frameCount;
    j["time"] = t.time;
    j["scene"] = world_->activeSceneName();
    j["network"] = NetworkReachabilityName(screen_.reachability);
    // The screen the game lays out for, and whether the window fills the display (F11).
    j["screen"] = {{"width", screen_.width},
                   {"height", screen_.height},
                   {"fullScreen", window_ && window_->IsFullScreen()}};
    Json pools = Json::object();
    Json ships = Json::array();  // every live laser ship and where it is in its use
    for (auto& [prefab, pool] : SimplePool::pools(*world_).pools) {
        std::string path = resources_->TemplatePathOf(prefab);
        if (path.empty()) path = prefab->name();
        Json entry = {{"active", pool->ActiveCount()}, {"inactive", pool->InactiveCount()}};
        // The last damage a live clone of this template took from another weapon (its shield).
        const BaseWeaponController* hit = nullptr;
        for (auto& ref : pool->all)
            if (GameObject* o = ref.Get(); o && o->activeSelf())
                if (auto* w = o->GetComponent<BaseWeaponController>(); w && w->lastDamageTaken >= 0.0f)
                    if (!hit || w->lastDamageFrame > hit->lastDamageFrame) hit = w;
        if (hit) entry["lastShieldDamage"] = hit->lastDamageTaken;
        // The health of every live shield ship, in the pool's order.
        Json health = Json::array();
        for (auto& ref : pool->all)
            if (GameObject* o = ref.Get(); o && o->activeSelf())
                if (auto* ship = o->GetComponent<ShipShieldController>()) health.push_back(ship->Health());
        if (!health.empty()) entry["health"] = health;
        pools[path] = entry;
        for (auto& ref : pool->all)
            if (GameObject* o = ref.Get(); o && o->activeSelf())
                if (const char* stage = LaserShipStage(*o))
                    ships.push_back({{"template", path}, {"stage", stage}});
    }
    j["pools"] = pools;
    j["ships"] = ships;
    Json prefs = Json::object();
    for (auto& e : store_->Entries()) {
        std::visit([&](auto&& v) { prefs[e.key] = v; }, e.value);
    }
    j["prefs"] = prefs;
    if (GameMgr* gm = world_->Service<GameMgr>()) {
        j["startup"] = gm->startupSteps;
        if (!gm->startupError.empty()) j["startupError"] = gm->startupError;
        if (gm->remoteConfigMgr) j["config"] = RedactAdIds(ToJson(gm->remoteConfigMgr->GetConfigPlatform()));
        if (gm->adsMgr) j["ads"] = AdsStateDump(*gm->adsMgr, world_->Service<AdSdk>());
    }
    if (PlanetMgr* pm = world_->Service<PlanetMgr>()) {
        Json planet;
        planet["current"] = pm->currentPlanet;
        planet["isHeating"] = pm->isHeating;
        Vector3 pos = pm->targetPlanet ? pm->targetPlanet->transform().position() : Vector3{0.0f};
        planet["position"] = {pos.x, pos.y, pos.z};
        if (pm->targetVolumeGenerator) {
            const VoxelVolume& volume = pm->targetVolumeGenerator->volume();
            planet["solidVoxels"] = volume.SolidVoxelCount();
            planet["hullTriangles"] = volume.TriangleCount();
        }
        planet["weaponSelected"] = WeaponTypeName(pm->weaponSelected);
        j["planet"] = planet;
        if (GameObject* laser = pm->laserWeapon.Get()) {
            auto* beam = laser->GetComponent<LaserController>();
            j["laser"] = {{"visible", laser->activeSelf()}, {"length", beam ? beam->length : 0.0f}};
        }
    }
    if (const UISystem* ui = world_->Service<UISystem>()) j["ui"] = ui->DumpState();
    if (GameMgr* game = world_->Service<GameMgr>(); game && game->uiMgr) {
        if (const UIHome* home = game->uiMgr->uiHome; home && home->gameObject()->activeInHierarchy())
            j["ui"]["home"] = {{"planet", home->current_index_planet},
                               {"label", home->txt_name_planet ? home->txt_name_planet->text : ""},
                               {"locked", home->go_icon_ads && home->go_icon_ads->activeSelf()}};
        if (const UIGameplay* play = game->uiMgr->uiGameplay; play && play->gameObject()->activeInHierarchy())
            j["ui"]["gameplay"] = play->DumpState();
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
