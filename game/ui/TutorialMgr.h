#pragma once
// Whether the first-play tutorial is due, and its hand pointers.
#include "engine/core/core.h"

namespace velmora {

class GameMgr;

class TutorialMgr {
  public:
    explicit TutorialMgr(GameMgr* _gamemgr);

    [[nodiscard]] bool IsRunningTutClassic() const { return _isRunTutClassic; }
    void SetIsRunningTutClassic(bool v) { _isRunTutClassic = v; }
    void NextStep();
    void DisableHand();

    GameMgr* gameMgr;
    bool _isRunTutClassic = false;
    GameObject* tutGobj = nullptr;
    ObjectRef handTutGobj;
    int currentStep = -1;
};

}  // namespace velmora
