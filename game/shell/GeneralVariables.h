#pragma once
// Run-time variables shared by the whole game.
#include <optional>
#include <utility>
#include <vector>

#include "game/objects/Vocabulary.h"

namespace velmora {

class GameMgr;

class GeneralVariables {
  public:
    explicit GeneralVariables(GameMgr* _gameMgr);
    void Init();

    // Cool-down of a weapon, or nullopt for weapons without one (None, Laser).
    [[nodiscard]] std::optional<float> CooldownOf(WeaponType w) const;

    GameMgr* gameMgr;
    bool isInSceneHome = false;
    bool isPauseGame = false;
    float screenWidth = 0;
    float screenHeight = 0;
    // Kept in the order the entries were added.
    std::vector<std::pair<WeaponType, float>> TimeDelaySpawnWeapon;
    float markTimeLastShowInter = -1000.0f;
    float topSafeAreaUI = 0;
};

}  // namespace velmora
