#pragma once
// The game's own manager setup: builds every manager of the game manager, whichever layer it comes
// from, and makes start-up's calls into them. InstallGameManagerSetup gives a world its setup.
#include "game/shell/ManagerSetup.h"

namespace velmora {

class World;

class GameManagerSetup final : public ManagerSetup {
  public:
    void BuildManagers(GameMgr& game) override;
    void FinishStartup(GameMgr& game) override;
    void FetchRemoteConfig(GameMgr& game) override;
    void InitAds(GameMgr& game) override;
};

// Makes a setup that lives as long as the world and registers it as the world's ManagerSetup.
void InstallGameManagerSetup(World& world);

}  // namespace velmora
