#pragma once
// The charging laser ship, the design both ShipLaser2 and LaserShipDestroyPlanetController share. It
// flies to a point above the touched spot, turns to face the planet's centre in 1.5 s, charges
// (spinning part, charge-up effect, charge sound) for timeConvergent seconds, fires one short heavy
// volley that carves every few frames, gives its part one last spin, waits 2 s and flies away to be
// despawned. The variants differ in a few steps, which they override.
#include "engine/tween/tween.h"
#include "game/weapons/BaseWeaponController.h"
#include "game/weapons/LaserController.h"
#include "game/weapons/LaserShipPlanet.h"

namespace velmora {

class AudioSource;

class ChargingLaserShip : public BaseWeaponController {
    VELMORA_ABSTRACT_COMPONENT(ChargingLaserShip, BaseWeaponController)
  public:
    static constexpr float kTurnTime = 1.5f;
    static constexpr float kWaitBeforeLeaving = 2.0f;
    static constexpr float kLeaveTime = 5.0f;
    static constexpr float kLeaveHeight = 50.0f;

    float radiusHole = 1.2f;
    float radiusSurface = 1.5f;
    float timeConvergent = 1.5f;
    float speed = 8.0f;
    LaserController* laserController = nullptr;
    ObjectRef effectPreAttack;
    float rotateSpeed = 180.0f;
    // Firing routine.
    float timeActive = 0.0f;
    float timeremain = 0.0f;
    std::int32_t cnt_delaydestroy = 0;
    bool isFirstTrigger = true;

    static void Fields(FieldList<ChargingLaserShip>& f) {
        f.Add("radiusHole", &ChargingLaserShip::radiusHole)
            .Add("radiusSurface", &ChargingLaserShip::radiusSurface)
            .Add("timeConvergent", &ChargingLaserShip::timeConvergent)
            .Add("speed", &ChargingLaserShip::speed)
            .Add("rotateSpeed", &ChargingLaserShip::rotateSpeed);
    }

    void FlyToTarget(Vector3 targetpos);
    // Where the ship is in its use (approaching, turning, charging, firing, leaving).
    [[nodiscard]] const char* Stage() const { return stage_; }

    void Awake() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

    // --- what the variants do their own way ---
    // The part that spins while charging.
    [[nodiscard]] virtual Transform* SpinningPart() const = 0;
    [[nodiscard]] virtual float HoverHeight() const = 0;
    [[nodiscard]] virtual float VolleyLength() const = 0;
    [[nodiscard]] virtual float ShieldDamage() const = 0;
    [[nodiscard]] virtual int FramesBetweenCarves() const = 0;
    [[nodiscard]] virtual TemplateRef ShockWave() const = 0;
    // Before the ship turns towards its target.
    virtual void OnFlyToTarget() {}
    // After the charge sound, before the charge-up effect shows.
    virtual void OnChargeStart() {}
    // One turn of the charging spin (eased as given) and the last spin of the volley's end.
    virtual TweenHandle Spin(Ease ease, int loops, std::function<void()> onComplete) = 0;
    // The ray met nothing this frame.
    virtual void OnMiss() {}
    // A carving frame on the planet, before the carve.
    virtual void OnPlanetCarve() {}
    // Right before the fly-away.
    virtual void OnLeave() {}
    // Kills the tweens of the ship and of its spinning part.
    void KillOwnTweens();

    [[nodiscard]] TweenManager& tweens() const;
    [[nodiscard]] std::function<bool()> SameUse() const;

  private:
    void StartAttack();
    Routine ieActiveLaser(float T);
    void FireFrame();
    void ShowBeam(bool shown);
    void ShowCharge(bool shown);

    AudioSource* hum_ = nullptr;
    const char* stage_ = "approaching";
};

}  // namespace velmora
