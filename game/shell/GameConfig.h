#pragma once
// The game's fixed constants. The store links and server addresses are settings, read at start-up
// from data/Config/settings.json (see GameSettings), not written into the code.
#include <string>

namespace velmora {

struct GameConfig {
    static constexpr bool IsRealease = true;
    static constexpr int GAME_VERSION_CODE = 1;
    static constexpr float PARA_QUALITY_HIGH = 1.2f;
    static constexpr float PARA_QUALITY_MEDIUM = 1.0f;
    static constexpr float PARA_QUALITY_LOW = 0.8f;
    static constexpr float TIME_HIDE_POPUP_TEXT = 1.5f;
    static constexpr int MAXLEVELWIN_SHOWRATE = 3;
    static inline std::string LINK_RATE_ANDROID;  // setting
    static inline std::string LINK_RATE_IOS;      // setting
    static constexpr float SpacingBannerToPopup = 10.0f;
    static constexpr int TimeDelayReloadBannerIOS = 60;
    static constexpr bool isTestBanner = false;
    static constexpr int MinTimeShowRate = 180;
    static constexpr int DelayEnterGame = 3;
    static constexpr bool OffAdsSplash = true;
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

    static std::string LinkRateGame() { return LINK_RATE_ANDROID; }
};

struct ServerConfig {
    static inline std::string URL_ASSET_BUNDLE;    // setting; nothing reads it
    static inline std::string URL_CONFIG_IOS;      // setting: https host + "/Adc/velmora_ios.json"
    static inline std::string URL_CONFIG_ANDROID;  // setting: https host + "/Adc/velmora_android.json"
};

struct ShadeConfig {
    static inline const std::string shader_legacy_diffuse = "Legacy Shaders/Diffuse";
    static inline const std::string shader_legacy_transparent_diffuse = "Legacy Shaders/Transparent/Diffuse";
    static inline const std::string shader_meshUI = "Custom/NewSurfaceShader";
    static inline const std::string shader_portal = "Custom/Portal";
    static inline const std::string shader_back = "Custom/BackObject";
};

struct Tags {
    static inline const std::string Shield = "shield";
};

}  // namespace velmora
