#pragma once
// The game's fixed constants. The store links and server addresses are settings, read at start-up
// from data/Config/settings.json into the GameSettings world service, not written into the code.
#include <string>

namespace velmora {

struct GameConfig {
    static constexpr int GAME_VERSION_CODE = 1;
    static constexpr float Damage_Laser = 3.0f;
    static constexpr float Damage_Missile = 95.0f;
    static constexpr float Damage_SmallRocket = 25.0f;
    static constexpr float Damage_LaserDragon = 3.0f;
    static constexpr float Damage_LaserShip1 = 3.0f;
    static constexpr float Damage_LaserShip2 = 5.0f;
    static constexpr float Damage_Meteorite = 100.0f;
    static constexpr float Damage_Bomb = 70.0f;
    static constexpr float Damame_Bulletwarship = 20.0f;
    static constexpr float Damage_SuperLaserDestroy = 25.0f;
    static constexpr int MaxWithScreenResolution = 999;
    static constexpr int MaxActionDestroy1Frame = 2;
};

struct Tags {
    static inline const std::string Shield = "shield";
};

}  // namespace velmora
