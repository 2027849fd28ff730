#pragma once
// The charging laser ship: its "model" spins while it charges, its volley lasts 2 s and carves every
// 10th frame, and its shock wave comes from its own template field.
#include "game/weapons/ChargingLaserShip.h"

namespace velmora {

class ShipLaser2 : public ChargingLaserShip {
    VELMORA_COMPONENT(ShipLaser2, ChargingLaserShip)
  public:
    static constexpr float kHover = 13.0f;
    static constexpr float kVolley = 2.0f;
    static constexpr float kDamage = 5.0f;
    static constexpr int kFramesBetweenCarves = 9;

    ObjectRef trModel;
    TemplateRef shockwaveEffect;

    static void Fields(FieldList<ShipLaser2>& f) { f.Add("shockwaveEffect", &ShipLaser2::shockwaveEffect); }

    void Awake() override;

  protected:
    [[nodiscard]] Transform* SpinningPart() const override;
    [[nodiscard]] float HoverHeight() const override { return kHover; }
    [[nodiscard]] float VolleyLength() const override { return kVolley; }
    [[nodiscard]] float ShieldDamage() const override { return kDamage; }
    [[nodiscard]] int FramesBetweenCarves() const override { return kFramesBetweenCarves; }
    [[nodiscard]] TemplateRef ShockWave() const override { return shockwaveEffect; }
    void OnChargeStart() override;
    TweenHandle Spin(Ease ease, int loops, std::function<void()> onComplete) override;
};

}  // namespace velmora
