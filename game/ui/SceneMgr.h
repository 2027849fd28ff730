#pragma once
// Switching between the home and the gameplay screens (the planet scene stays loaded).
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
    static inline std::string targetSceneName;
    static inline std::function<void()> actionInScene;
    static inline std::function<void()> actionOutScene;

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
