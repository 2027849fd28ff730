#pragma once
// The orbiting laser ship. Spawned high above the touched spot and facing the planet's centre, it
// descends to a low orbit, circles the planet about a random axis for 35 to 54 seconds and fires its
// beam in long volleys with 5-second pauses, carving the planet (or hurting a shield) at most every
// 6th frame while it fires.
#include "engine/tween/tween.h"
#include "game/weapons/BaseWeaponController.h"
#include "game/weapons/LaserController.h"

namespace velmora {

class AudioSource;

class LaserShip1Controller : public BaseWeaponController {
    VELMORA_COMPONENT(LaserShip1Controller, BaseWeaponController)
  public:
    static constexpr float kDescentSpeed = 3.0f;
    static constexpr float kOrbitDegreesPerFrame = 0.07f;
    static constexpr float kPause = 5.0f;
    static constexpr float kHoleRadius = 0.95f;
    static constexpr float kMarkRadius = 1.0f;
    static constexpr float kShieldDamage = 3.0f;
    static constexpr int kFramesBetweenCarves = 5;

    LaserController* laserController = nullptr;
    // Orbit routine.
    Vector3 rdAxis{0.0f};
    float lifetime = 0.0f;
    // Firing routine.
    float timeActive = 0.0f;
    float timeremain = 0.0f;
    std::int32_t cnt_delaydestroy = 0;

    // Where the ship is in its use, for the state dump.
    [[nodiscard]] const char* Stage() const { return stage_; }

    void Awake() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine ieOrbit();
    Routine ieFire(float T);
    void ShowBeam(bool shown);
    void FireFrame();

    AudioSource* hum_ = nullptr;
    const char* stage_ = "approaching";
};

}  // namespace velmora
