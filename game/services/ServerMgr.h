#pragma once
// The game's HTTP client. (Placeholder until the HTTP routines land.)
namespace velmora {

class GameMgr;

class ServerMgr {
public:
    explicit ServerMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    GameMgr* gameMgr;
};

}  // namespace velmora
