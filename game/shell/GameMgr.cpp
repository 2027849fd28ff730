#include "game/shell/GameMgr.h"

#include "engine/storage/storage.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/XMLMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/AudioMgr.h"
#include "game/services/PrefsMgr.h"
#include "game/services/RemoteConfigMgr.h"
#include "game/services/ServerMgr.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameEvents.h"
#include "game/shell/GeneralVariables.h"
#include "game/shell/ResourceHolders.h"
#include "game/shell/UIMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/TutorialMgr.h"

namespace velmora {

GameMgr::GameMgr() = default;
GameMgr::GameMgr(const GameMgr& other) : Behaviour(other), mainCamera(other.mainCamera) {}

GameMgr::~GameMgr() {
    if (instance == this) instance = nullptr;
}

void GameMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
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

namespace {
template <class Holder>
Holder* CloneHolder(GameMgr& mgr, const char* path) {
    GameObject* tpl = mgr.resources()->LoadTemplate(path);
    if (!tpl) throw LoadError(std::string(path) + ": the resource-holder template is missing");
    GameObject* clone = mgr.world()->Instantiate(tpl);
    auto* holder = clone->GetComponent<Holder>();
    if (!holder) throw LoadError(std::string(path) + ": the template has no " + Holder::StaticType().name);
    return holder;
}
}  // namespace

void GameMgr::RunStartup() {
    if (!resources() || !store() || !screen())
        throw std::runtime_error("GameMgr needs the resource folder, the player's store and the screen");
    instance = this;
    world()->DontDestroyOnLoad(gameObject());
    Step("instance");
    generalVariables = std::make_unique<GeneralVariables>(this);
    generalVariables->markTimeLastShowInter = -1000.0f;
    Step("GeneralVariables");
    popupMgr = std::make_unique<PopupMgr>(this);
    Step("PopupMgr");
    audioMgr = std::make_unique<AudioMgr>(this);
    Step("AudioMgr");
    prefabMgr = std::make_unique<PrefabsMgr>(this);
    Step("PrefabsMgr");
    prefsMgr = std::make_unique<PrefsMgr>(this);
    // A player who turned sound or music off must not hear it after a restart: the mixer follows
    // the stored switches from the start, not only from the first time a switch is pressed.
    audioMgr->SetSoundOn(prefsMgr->SoundOn());
    audioMgr->SetMusicOn(prefsMgr->MusicOn());
    Step("PrefsMgr");
    sceneMgr = std::make_unique<SceneMgr>(this);
    Step("SceneMgr");
    gameEvents = std::make_unique<GameEvents>(this);
    Step("GameEvents");
    xmlMgr = std::make_unique<XMLMgr>(this);
    Step("XMLMgr");
    adsMgr = std::make_unique<AdsMgr>(this);
    Step("AdsMgr");
    tutorialMgr = std::make_unique<TutorialMgr>(this);
    Step("TutorialMgr");
    gameDataMgr = std::make_unique<GameDataMgr>(this);
    Step("GameDataMgr");
    uiMgr = std::make_unique<UIMgr>(this);
    Step("UIMgr");
    serverMgr = std::make_unique<ServerMgr>(this);
    Step("ServerMgr");
    remoteConfigMgr = std::make_unique<RemoteConfigMgr>(this);
    Step("RemoteConfigMgr");
    spriteMgr = CloneHolder<SpriteMgr>(*this, "Manager/SpriteMgrPrefab");
    Step("SpriteMgr");
    materialMgr = CloneHolder<MaterialMgr>(*this, "Manager/MaterialPrefab");
    Step("MaterialMgr");
    layermaskMgr = CloneHolder<LayermaskMgr>(*this, "Manager/LayermaskPrefab");
    Step("LayermaskMgr");
    remoteConfigMgr->LoadDefaultConfig();
    Step("LoadDefaultConfig");
    Setresolution(1.0f);
    Step("Setresolution");
    StartCoroutine(ieCheckInitIAP_ADS_REMOTE());
    Step("ieCheckInitIAP_ADS_REMOTE");
    _totalLoadAsync = 0;
    SetReportLoadAsyncDone(0);
    Step("ReportLoadAsyncDone");
}

void GameMgr::SetReportLoadAsyncDone(int value) {
    _totalLoadAsync = value;
    if (value != 0) return;
    SetGameConfig();
    if (prefsMgr->IsFirstPlay()) prefsMgr->SetIsFirstPlay(false);
    sceneMgr->LoadSceneHome();
}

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

Routine GameMgr::ieCheckInitIAP_ADS_REMOTE() {
    while (screen()->reachability == NetworkReachability::NotReachable) co_await NextFrame{};
    // The configuration is fetched once, as soon as there is a network to fetch it over, and only
    // when the settings name a host to fetch it from.
    if (remoteConfigMgr->HasConfigHost()) remoteConfigMgr->UpdateConfig();
    co_await WaitForSeconds{0.2f};
    adsMgr->InitAds(AdsNetwork::Applovin);
}

// Nothing starts this loop; it waits the configured banner reload time between reloads. Reloading
// itself belongs to the ads manager, which has no banner to reload yet.
Routine GameMgr::ieAutoReloadBannerIOS() {
    for (;;) {
        int seconds = remoteConfigMgr ? remoteConfigMgr->Android_config.banner_reload
                                      : GameConfig::TimeDelayReloadBannerIOS;
        // A zero reload time would spin within one frame's wait; one frame is the least it waits.
        co_await WaitForSeconds{static_cast<float>(seconds)};
    }
}

void GameMgr::LoadObjectAsync(const std::string& path,
                              std::function<void(ResourceRequest&)> callbackLoadDone) {
    StartCoroutine(ieLoadObjectAsync(path, std::move(callbackLoadDone)));
}

Routine GameMgr::ieLoadObjectAsync(std::string path, std::function<void(ResourceRequest&)> callbackLoadDone) {
    auto request = resources()->LoadTemplateAsync(path);
    while (!request->isDone) co_await NextFrame{};
    if (callbackLoadDone) callbackLoadDone(*request);
}

}  // namespace velmora
