/*
 * Carries the game through start-up and offers delayed calls. Start runs RunStartup, which checks
 * the platform services, registers this object, has the managers built, sets the resolution and
 * starts the network routine. Reporting zero pending loads then computes the visible world size
 * and lets ManagerSetup finish. A standard exception on that path ends in startupError and a quit
 * request. The delay and load helpers wrap timers and routines around an optional callback.
 */
#include "game/shell/GameMgr.h"

#include "engine/storage/storage.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GeneralVariables.h"
#include "game/shell/ManagerSetup.h"

namespace velmora {

GameMgr::GameMgr() = default;
// A copy takes only the camera reference; its managers stay empty, because they are built by
// start-up and belong to the instance that ran it.
GameMgr::GameMgr(const GameMgr& other) : Behaviour(other), mainCamera(other.mainCamera) {}

GameMgr::~GameMgr() = default;

void GameMgr::OnDestroy() {
    // Only the registered instance clears the service, so destroying another copy leaves the
    // running game reachable.
    if (world()->Service<GameMgr>() == this) world()->SetService<GameMgr>(nullptr);
}

Resources* GameMgr::resources() const {
    return world()->Service<Resources>();
}
Screen* GameMgr::screen() const {
    return world()->Service<Screen>();
}
KeyValueStore* GameMgr::store() const {
    return world()->Service<KeyValueStore>();
}

void GameMgr::Start() {
    try {
        RunStartup();
    } catch (const std::exception& e) {
        // Missing data is a precondition of the whole game: say what is missing, once, and stop.
        startupError = e.what();
        world()->log().Write(startupError);
        world()->RequestQuit(1);
    }
}

// Throws instead of returning null, so a setup missing during RunStartup is caught in Start and
// reported like any other missing precondition.
ManagerSetup& GameMgr::managerSetup() const {
    ManagerSetup* setup = world()->Service<ManagerSetup>();
    if (!setup) throw std::runtime_error("GameMgr needs the game's manager setup");
    return *setup;
}

void GameMgr::RunStartup() {
    if (!resources() || !store() || !screen())
        throw std::runtime_error("GameMgr needs the resource folder, the player's store and the screen");
    // Registered before the managers are built, so code they run can already find the game through
    // the world.
    world()->SetService<GameMgr>(this);
    world()->DontDestroyOnLoad(gameObject());
    Step("instance");
    managerSetup().BuildManagers(*this);
    Setresolution(1.0f);
    Step("Setresolution");
    StartCoroutine(ieCheckInitIAP_ADS_REMOTE());
    Step("ieCheckInitIAP_ADS_REMOTE");
    // Start-up itself waits for no asynchronous load, so it reports zero at once; that call runs
    // FinishStartup before the step below is recorded.
    _totalLoadAsync = 0;
    SetReportLoadAsyncDone(0);
    Step("ReportLoadAsyncDone");
}

// Zero means no load is pending and triggers the end of start-up. Each call with zero runs it
// again, while any other value is just stored.
void GameMgr::SetReportLoadAsyncDone(int value) {
    _totalLoadAsync = value;
    if (value != 0) return;
    SetGameConfig();
    managerSetup().FinishStartup(*this);
}

// An orthographic size is half the visible height. With size 5 on a 1080 x 1920 screen the height
// is 10 and the width 10 * 1080 / 1920 = 5.625. Without a camera both become 0. generalVariables
// must exist by now.
void GameMgr::SetGameConfig() {
    Camera* cam = mainCamera.Get();
    Screen* s = screen();
    float ortho = cam ? cam->orthographicSize : 0.0f;
    generalVariables->screenHeight = 2.0f * ortho;
    generalVariables->screenWidth =
        s && s->height > 0
            ? generalVariables->screenHeight * static_cast<float>(s->width) / static_cast<float>(s->height)
            : 0.0f;
}

void GameMgr::Setresolution(float p) {
    world()->time().targetFrameRate = 60;
    Screen& s = *screen();
    world()->log().Write("Screen dpi: " + std::to_string(s.dpi));
    s.SetResolution(s.width, s.height, true);
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The scaled width is capped and the height follows in proportion. With p = 1, 720 x 1280
    // stays as it is, while 1080 x 1920 becomes 999 x 1776. Once the cap applies, p no longer
    // affects the result.
    if (w * p < static_cast<float>(GameConfig::MaxWithScreenResolution)) {
        s.SetResolution(RoundToInt(w * p), RoundToInt(h * p), true);
    } else {
        s.SetResolution(GameConfig::MaxWithScreenResolution,
                        RoundToInt(h * GameConfig::MaxWithScreenResolution / w), true);
    }
    s.fullScreen = true;
}

void GameMgr::DelayAction(float timedelay, std::function<void()> callback) {
    world()->timers().After(timedelay, [callback = std::move(callback)] {
        if (callback) callback();
    });
}

RoutineHandle GameMgr::DelayActionUseCoroutine(float timedelay, std::function<void()> callback) {
    return StartCoroutine(ieDelayAction(timedelay, std::move(callback)));
}

// The callback is taken by value so that it lives in the routine's frame; the caller's copy may be
// gone when the wait ends.
Routine GameMgr::ieDelayAction(float timedelay, std::function<void()> callback) {
    co_await WaitForSeconds{timedelay};
    if (callback) callback();
}

void GameMgr::WaitEndOfFrame(std::function<void()> callback) {
    StartCoroutine(ieWaitEndFrame(std::move(callback)));
}

Routine GameMgr::ieWaitEndFrame(std::function<void()> callback) {
    co_await WaitForEndOfFrame{};
    if (callback) callback();
}

// Checks the network once per frame, so while the device is offline neither the remote
// configuration nor the ads are started. The ads follow 0.2 seconds after the fetch is requested,
// without checking that it has finished.
Routine GameMgr::ieCheckInitIAP_ADS_REMOTE() {
    while (screen()->reachability == NetworkReachability::NotReachable) co_await NextFrame{};
    // The configuration is fetched once, as soon as there is a network to fetch it over, and only
    // when the settings name a host to fetch it from.
    managerSetup().FetchRemoteConfig(*this);
    co_await WaitForSeconds{0.2f};
    managerSetup().InitAds(*this);
}

void GameMgr::LoadObjectAsync(const std::string& path,
                              std::function<void(ResourceRequest&)> callbackLoadDone) {
    StartCoroutine(ieLoadObjectAsync(path, std::move(callbackLoadDone)));
}

// The path is a copy because the routine outlives the call that passed it. Only isDone is checked,
// so the callback must look in the request for the outcome.
Routine GameMgr::ieLoadObjectAsync(std::string path, std::function<void(ResourceRequest&)> callbackLoadDone) {
    auto request = resources()->LoadTemplateAsync(path);
    while (!request->isDone) co_await NextFrame{};
    if (callbackLoadDone) callbackLoadDone(*request);
}

}  // namespace velmora
