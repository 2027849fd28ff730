#pragma once
// Ads: counts the initialisations start-up asks for.
#include <cstdint>

namespace velmora {

class GameMgr;

enum class AdsNetwork : std::int32_t { Admob = 0, Applovin = 1 };

class AdsMgr {
  public:
    explicit AdsMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {}
    GameMgr* gameMgr;
    void InitAds(AdsNetwork) { ++initCount; }
    int initCount = 0;
};

}  // namespace velmora
