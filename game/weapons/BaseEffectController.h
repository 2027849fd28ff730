#pragma once
// The base of the effects that keep working on the planet after a hit (shock waves, the asteroid and
// electric explosions). Like a weapon, an effect goes back to the pool when the planet is switched.
// isClearSurface says whether it may wipe the planet's painted surface: the template gives its first
// value, the spawners that care set it right after spawning, and it turns true again every time the
// effect is hidden, so an effect nobody configures clears on every later use.
#include "engine/core/core.h"

namespace velmora {

class BaseEffectController : public Behaviour {
    VELMORA_COMPONENT(BaseEffectController, Behaviour)
  public:
    bool isClearSurface = true;

    static void Fields(FieldList<BaseEffectController>& f) {
        f.Add("isClearSurface", &BaseEffectController::isClearSurface);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnSwitchPlanet();
};

}  // namespace velmora
