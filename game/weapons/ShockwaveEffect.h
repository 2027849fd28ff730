#pragma once
// A shock wave: for timeClear seconds it wipes the planet's paint in a disc around its position that
// grows linearly towards maxRadiusClear, one clearing per frame, then goes back to the pool.
#include "game/weapons/BaseEffectController.h"

namespace velmora {

class ShockwaveEffect : public BaseEffectController {
    VELMORA_COMPONENT(ShockwaveEffect, BaseEffectController)
  public:
    static constexpr float kClearHardness = 0.6f;

    float maxRadiusClear = 3.0f;
    float timeClear = 0.6f;
    float time_temp = 0.0f;  // seconds since the effect was shown

    static void Fields(FieldList<ShockwaveEffect>& f) {
        f.Add("maxRadiusClear", &ShockwaveEffect::maxRadiusClear, FieldRange{0, 20})
            .Add("timeClear", &ShockwaveEffect::timeClear);
    }

    void Update() override;

  protected:
    void OnEnable() override;
};

}  // namespace velmora
