#pragma once
// The ad configuration record in force. (Placeholder until the remote configuration lands.)
namespace velmora {

class GameMgr;

class RemoteConfigMgr {
public:
    explicit RemoteConfigMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    GameMgr* gameMgr;
    void LoadDefaultConfig() { defaultLoaded = true; }
    bool defaultLoaded = false;
};

}  // namespace velmora
