#pragma once
// A piece of rock torn from the planet's surface that flies into a black hole and vanishes there.
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class DebrisController : public BaseWeaponController {
    VELMORA_COMPONENT(DebrisController, BaseWeaponController)
  public:
    float speedMove = 5.0f;  // units per second

    static void Fields(FieldList<DebrisController>& f) { f.Add("speedMove", &DebrisController::speedMove); }

    // Flies the piece, at full size, straight to targetPos at speedMove and despawns it there. A new
    // call replaces the flight in progress, whose arrival then never comes.
    void MoveTotarget(Vector3 targetPos);

  protected:
    void OnEnable() override;
};

}  // namespace velmora
