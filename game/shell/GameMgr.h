#pragma once
// The root of the game: a behaviour on a scene object that survives scene changes. When it first
// runs it registers itself as the world's GameMgr service, builds every manager in a fixed order
// (the managers of services and ui through the world's ManagerSetup) and ends start-up by showing
// the home screen. It also offers the game's small timing services.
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
class ServerMgr;
class RemoteConfigMgr;
class SpriteMgr;
class MaterialMgr;
class LayermaskMgr;
class KeyValueStore;
class ManagerSetup;

class GameMgr : public Behaviour {
    VELMORA_COMPONENT(GameMgr, Behaviour)
  public:
    // Start-up must come before everything else of its scene.
    static constexpr int kExecutionOrder = -1000;

    GameMgr();
    GameMgr(const GameMgr& other);
    ~GameMgr() override;

    // The managers are held as shared pointers: those of services and ui are built above the shell
    // and freed through the deleter they were made with, so this file needs only their declarations.
    std::shared_ptr<GeneralVariables> generalVariables;
    std::shared_ptr<AdsMgr> adsMgr;
    std::shared_ptr<AudioMgr> audioMgr;
    std::shared_ptr<PopupMgr> popupMgr;
    std::shared_ptr<PrefsMgr> prefsMgr;
    std::shared_ptr<SceneMgr> sceneMgr;
    std::shared_ptr<GameEvents> gameEvents;
    std::shared_ptr<XMLMgr> xmlMgr;
    std::shared_ptr<TutorialMgr> tutorialMgr;
    std::shared_ptr<GameDataMgr> gameDataMgr;
    std::shared_ptr<UIMgr> uiMgr;
    std::shared_ptr<PrefabsMgr> prefabMgr;
    std::shared_ptr<ServerMgr> serverMgr;
    std::shared_ptr<RemoteConfigMgr> remoteConfigMgr;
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
    // Records a finished start-up step.
    void Step(const char* name) { startupSteps.emplace_back(name); }

  private:
    void RunStartup();
    [[nodiscard]] ManagerSetup& managerSetup() const;
};

}  // namespace velmora
