#pragma once
// What start-up needs from the layers above the shell (services and ui): building their managers
// in start-up's order and the few calls into them that start-up makes. The game's root implements it
// (game/GameManagerSetup.h) and installs it as a world service before the first scene, so the shell
// knows those managers by their declarations only.
namespace velmora {

class GameMgr;

class ManagerSetup {
  public:
    virtual ~ManagerSetup() = default;
    // Builds every manager of the game manager in start-up's order, recording each step.
    virtual void BuildManagers(GameMgr& game) = 0;
    // Start-up's last step: a first play is over and the home screen shows.
    virtual void FinishStartup(GameMgr& game) = 0;
    // Once the network can be reached: fetches the remote configuration when the settings name a
    // host to fetch it from.
    virtual void FetchRemoteConfig(GameMgr& game) = 0;
    virtual void InitAds(GameMgr& game) = 0;

  protected:
    ManagerSetup() = default;
    ManagerSetup(const ManagerSetup&) = default;
    ManagerSetup& operator=(const ManagerSetup&) = default;
};

}  // namespace velmora
