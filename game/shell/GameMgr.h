#pragma once
// The root of the game: a behaviour on a scene object that survives scene changes. When it first
// runs it registers itself as the single instance, builds every manager in a fixed order and ends
// start-up by showing the home screen. It also offers the game's small timing services.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/scene/camera.h"

namespace velmora {

class GeneralVariables;
class AdsMgr;
class AudioMgr;
class PopupMgr;
class PrefsMgr;
class SceneMgr;
class GameEvents;
class XMLMgr;
class TutorialMgr;
class GameDataMgr;
class UIMgr;
class PrefabsMgr;
class NotificationMgr;
class ServerMgr;
class RemoteConfigMgr;
class SpriteMgr;
class MaterialMgr;
class LayermaskMgr;
class KeyValueStore;

class GameMgr : public Behaviour {
    VELMORA_COMPONENT(GameMgr, Behaviour)
  public:
    // Start-up must come before everything else of its scene.
    static constexpr int kExecutionOrder = -1000;
    static inline GameMgr* instance = nullptr;

    GameMgr();
    GameMgr(const GameMgr& other);
    ~GameMgr() override;

    std::unique_ptr<GeneralVariables> generalVariables;
    std::unique_ptr<AdsMgr> adsMgr;
    std::unique_ptr<AudioMgr> audioMgr;
    std::unique_ptr<PopupMgr> popupMgr;
    std::unique_ptr<PrefsMgr> prefsMgr;
    std::unique_ptr<SceneMgr> sceneMgr;
    std::unique_ptr<GameEvents> gameEvents;
    std::unique_ptr<XMLMgr> xmlMgr;
    std::unique_ptr<TutorialMgr> tutorialMgr;
    std::unique_ptr<GameDataMgr> gameDataMgr;
    std::unique_ptr<UIMgr> uiMgr;
    std::unique_ptr<PrefabsMgr> prefabMgr;
    NotificationMgr* notificationMgr = nullptr;  // declared, never created
    std::unique_ptr<ServerMgr> serverMgr;
    std::unique_ptr<RemoteConfigMgr> remoteConfigMgr;
    SpriteMgr* spriteMgr = nullptr;
    MaterialMgr* materialMgr = nullptr;
    LayermaskMgr* layermaskMgr = nullptr;
    ComponentRef<Camera> mainCamera;  // scene data: an orthographic camera
    int _totalLoadAsync = 0;

    static void Fields(FieldList<GameMgr>& f) { f.Add("mainCamera", &GameMgr::mainCamera); }

    [[nodiscard]] int ReportLoadAsyncDone() const { return _totalLoadAsync; }
    void SetReportLoadAsyncDone(int value);

    void SetGameConfig();
    void Setresolution(float percentDefResolution);
    void LoadObjectAsync(const std::string& path, std::function<void(ResourceRequest&)> callbackLoadDone);
    // After `timedelay` seconds of wall-clock time, off the frame loop; the callback runs on the
    // main thread.
    void DelayAction(float timedelay, std::function<void()> callback);
    // After `timedelay` seconds of game time, as a routine on the game manager.
    RoutineHandle DelayActionUseCoroutine(float timedelay, std::function<void()> callback);
    Routine ieDelayAction(float timedelay, std::function<void()> callback);
    void WaitEndOfFrame(std::function<void()> callback);
    Routine ieWaitEndFrame(std::function<void()> callback);
    Routine ieCheckInitIAP_ADS_REMOTE();
    Routine ieAutoReloadBannerIOS();
    Routine ieLoadObjectAsync(std::string path, std::function<void(ResourceRequest&)> callbackLoadDone);

    void Start() override;
    void OnDestroy() override;

    // Platform services, reached through the world.
    [[nodiscard]] Resources* resources() const;
    [[nodiscard]] Screen* screen() const;
    [[nodiscard]] KeyValueStore* store() const;

    // The steps start-up has finished, in order (for the state dump and tests).
    std::vector<std::string> startupSteps;
    // Set when start-up could not finish; the app reports it and exits.
    std::string startupError;

  private:
    void RunStartup();
    void Step(const char* name) { startupSteps.emplace_back(name); }
};

}  // namespace velmora
