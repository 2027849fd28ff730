/*
 * Sets up the state that managers and screens share: the weapon cool-downs and the height of the
 * strip above the safe area.
 */
#include "game/shell/GeneralVariables.h"

#include "engine/core/screen.h"
#include "game/shell/GameMgr.h"

namespace velmora {

GeneralVariables::GeneralVariables(GameMgr* _gameMgr) : gameMgr(_gameMgr) {
    Init();
}

void GeneralVariables::Init() {
    TimeDelaySpawnWeapon = {
        {WeaponType::Meteorite, 0.9f},
        {WeaponType::BigRocket, 1.2f},
        {WeaponType::Bomb, 0.9f},
        {WeaponType::LaserShip1, 1.5f},
        {WeaponType::LaserShip2, 1.5f},
        {WeaponType::MachineDragon, 2.3f},
        {WeaponType::ShipShield, 1.6f},
        {WeaponType::SmallRocket, 1.3f},
        {WeaponType::WarShip1, 1.0f},
        {WeaponType::Blackhole, 2.5f},
        {WeaponType::MeteoriteShower, 1.5f},
        {WeaponType::Thunder, 0.7f},
        {WeaponType::SuperLaserShip, 1.5f},
        {WeaponType::SpaceWorm, 6.5f},
    };
    // Without a game manager or a usable screen the strip keeps its default of 0.
    const Screen* screen = gameMgr ? gameMgr->screen() : nullptr;
    if (screen && screen->height > 0) {
        float h = static_cast<float>(screen->height);
        // Converts the pixels above the safe area to a layout 2500 units high. On a 2000 pixel
        // screen with yMax 1900, the 100 pixels become 125 units.
        topSafeAreaUI = (h - screen->safeArea.yMax) * 2500.0f / h;
    }
}

// A linear scan that returns the first match, so a duplicate entry further down would have no
// effect.
std::optional<float> GeneralVariables::CooldownOf(WeaponType w) const {
    for (auto& [type, t] : TimeDelaySpawnWeapon)
        if (type == w) return t;
    return std::nullopt;
}

}  // namespace velmora
