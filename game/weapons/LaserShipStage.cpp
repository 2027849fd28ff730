/*
 * Asks the object for each kind of laser ship in turn and passes on the stage of the first one
 * found.
 */
#include "game/weapons/LaserShipStage.h"

#include "game/weapons/ChargingLaserShip.h"
#include "game/weapons/LaserShip1Controller.h"

namespace velmora {

const char* LaserShipStage(const GameObject& object) {
    if (auto* orbiting = object.GetComponent<LaserShip1Controller>()) return orbiting->Stage();
    if (auto* charging = object.GetComponent<ChargingLaserShip>()) return charging->Stage();
    return nullptr;
}

}  // namespace velmora
