#pragma once
// The planet-destroying laser ship: the charging ship with a heavy gun ("contain") that spins about
// the world axes, a gun housing on its first child that the animator opens and closes, a 3-s volley
// that carves every 9th frame, and on its first carving frame on the planet it starts the planet's
// heating, which ends in the planet's explosion. A ray that misses points the beam through the
// centre, 35 units beyond it.
#include "engine/anim/anim.h"
#include "game/weapons/ChargingLaserShip.h"

namespace velmora {

class LaserShipDestroyPlanetController : public ChargingLaserShip {
    VELMORA_COMPONENT(LaserShipDestroyPlanetController, ChargingLaserShip)
  public:
    static constexpr float kHover = 14.0f;
    static constexpr float kVolley = 3.0f;
    static constexpr float kDamage = 25.0f;
    static constexpr int kFramesBetweenCarves = 8;
    static constexpr float kMissReach = 35.0f;

    ObjectRef trLaserGun;
    Animator* m_animator = nullptr;
    bool isHeatingPlanet = false;
    Vector3 targetRotate{0.0f, 0.0f, 360.0f};

    void Awake() override;

  protected:
    void OnEnable() override;
    [[nodiscard]] Transform* SpinningPart() const override;
    [[nodiscard]] float HoverHeight() const override { return kHover; }
    [[nodiscard]] float VolleyLength() const override { return kVolley; }
    [[nodiscard]] float ShieldDamage() const override { return kDamage; }
    [[nodiscard]] int FramesBetweenCarves() const override { return kFramesBetweenCarves; }
    [[nodiscard]] TemplateRef ShockWave() const override;
    void OnFlyToTarget() override;
    void OnChargeStart() override;
    TweenHandle Spin(Ease ease, int loops, std::function<void()> onComplete) override;
    void OnMiss() override;
    void OnPlanetCarve() override;
    void OnLeave() override;
};

}  // namespace velmora
