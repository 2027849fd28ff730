#pragma once
// Switching between the home and the gameplay screens (the planet scene stays loaded).
#include <functional>
#include <string>

#include "engine/core/core.h"

namespace velmora {

class GameMgr;

class SceneMgr {
  public:
    explicit SceneMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    void LoadSceneHome();
    void LoadSceneGameplay();
    Routine ieCheckInputHome();
    Routine ieCheckInputGameplay();

    GameMgr* gameMgr;
    RoutineHandle corouCheckInputHome;
    RoutineHandle corouCheckInputGameplay;

  private:
    void StopInputChecks();
};

// The first scene's loader: waits a moment, then loads the main scene.
class LoadingMgr : public Behaviour {
    VELMORA_COMPONENT(LoadingMgr, Behaviour)
  public:
    // The scene to load (the home scene when empty) and what to run as this scene starts and ends.
    std::string targetSceneName;
    std::function<void()> actionInScene;
    std::function<void()> actionOutScene;

    float timeFakeLoading = 0.6f;
    float percentFakeLoading = 0.96f;
    static void Fields(FieldList<LoadingMgr>& f) {
        f.Add("timeFakeLoading", &LoadingMgr::timeFakeLoading)
            .Add("percentFakeLoading", &LoadingMgr::percentFakeLoading);
    }

    void Start() override;
    void OnDisable() override;
    Routine LoadAsyncScene();
};

}  // namespace velmora
