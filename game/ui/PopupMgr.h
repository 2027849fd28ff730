#pragma once
// Screens and popups on the UI layers: remembers which layers are shown and which screens were
// asked for.
#include <set>
#include <string>

#include "game/objects/Vocabulary.h"

namespace velmora {

class GameMgr;

class PopupMgr {
  public:
    explicit PopupMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    GameMgr* gameMgr;

    void ActiveCanvasHome() { homeShown = true; }
    void DeactiveCanvasHome() { homeShown = false; }
    void ActiveCanvasGameplay() { gameplayShown = true; }
    void DeactiveCanvasGameplay() { gameplayShown = false; }
    void ShowPopup(PopupName name, CanvasType) { shown.insert(name); }
    void HidePopUp(PopupName name) { shown.erase(name); }
    [[nodiscard]] bool CheckPopupActive(PopupName name) const { return shown.count(name) > 0; }

    bool homeShown = false;
    bool gameplayShown = false;
    std::set<PopupName> shown;
};

}  // namespace velmora
