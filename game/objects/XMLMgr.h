#pragma once
// XML reading and writing for the authoring helpers; the game flow does not call it.
namespace velmora {

class GameMgr;

class XMLMgr {
  public:
    explicit XMLMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    GameMgr* gameMgr;
};

}  // namespace velmora
