#pragma once
// XML reading and writing for the authoring helpers (nothing in the game flow uses it yet).
namespace velmora {

class GameMgr;

class XMLMgr {
  public:
    explicit XMLMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    GameMgr* gameMgr;
};

}  // namespace velmora
