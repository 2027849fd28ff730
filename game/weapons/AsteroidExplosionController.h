#pragma once
// What a rock leaves where it struck: a burst whose blast wipes the planet's paint in a disc that
// grows in thirty even steps to maxRadiusClear over timeClear seconds; a second later the effect goes
// back to the pool. A rock that met a shield tells it not to wipe anything.
#include <cstdint>

#include "game/weapons/BaseEffectController.h"

namespace velmora {

class AsteroidExplosionController : public BaseEffectController {
    VELMORA_COMPONENT(AsteroidExplosionController, BaseEffectController)
  public:
    static constexpr float kClearHardness = 1.0f;
    static constexpr float kLinger = 1.0f;  // seconds the burst stays after the last clearing

    float maxRadiusClear = 3.0f;
    float timeClear = 1.5f;
    // The clearing routine's state while it runs.
    float radiusTemp = 0.0f;
    std::int32_t smooth = 30;
    float delta_clear = 0.0f;
    std::int32_t i = 1;

    static void Fields(FieldList<AsteroidExplosionController>& f) {
        f.Add("maxRadiusClear", &AsteroidExplosionController::maxRadiusClear, FieldRange{0, 20})
            .Add("timeClear", &AsteroidExplosionController::timeClear);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine ieClearSurface();
};

}  // namespace velmora
