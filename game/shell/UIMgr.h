#pragma once
// References to the three main screens, set by the screens themselves when they are created.

namespace velmora {

class GameMgr;
class UIHome;
class PopupChangeWeapon;
class UIGameplay;

class UIMgr {
  public:
    explicit UIMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    GameMgr* gameMgr;
    UIHome* uiHome = nullptr;
    PopupChangeWeapon* popupChangeWeapon = nullptr;
    UIGameplay* uiGameplay = nullptr;
};

}  // namespace velmora
