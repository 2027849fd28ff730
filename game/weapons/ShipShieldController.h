#pragma once
// The shield ship, the one defence. It flies to a point ten units above the touched spot, turns to
// face the planet and sends its three sub-ships out to the rim of its shield; from then on the
// shield takes every hit that would have reached the planet under it, until its health runs out.
// Its tint slides from colorStart at full health to colorBreak at none, it flickers now and then,
// and the ship is gone the moment its health reaches zero.
#include <array>

#include "engine/core/core.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class LineRenderer;
class Material;

class ShipShieldController : public BaseWeaponController {
    VELMORA_COMPONENT(ShipShieldController, BaseWeaponController)
  public:
    static constexpr float MaxHealth = 1000.0f;
    static constexpr float kHoverHeight = 10.0f;   // distance from the planet's centre on arrival
    static constexpr float kTurnSeconds = 0.5f;    // turning to face the planet
    static constexpr float kDeploySeconds = 1.0f;  // the sub-ships' flight to the shield's rim
    static constexpr int kSpinSpeedMin = 4;        // container spin, degrees per second, [min, end)
    static constexpr int kSpinSpeedEnd = 7;
    static constexpr float kFlickerWaitMin = 1.0f;  // seconds between flickers, [min, max]
    static constexpr float kFlickerWaitMax = 6.0f;
    static constexpr int kFlickerBlinksMin = 3;  // blinks per flicker, drawn anew at every test
    static constexpr int kFlickerBlinksEnd = 15;

    float speed = 8.0f;
    Color colorShield_Off{0.05f, 0.1f, 0.2f, 0.25f};
    Transform* trShield = nullptr;
    LineRenderer* lineLaser = nullptr;
    std::array<Transform*, 3> subShips{};
    std::array<Vector3, 3> def_localpos_subshield{};
    Transform* trContainSubship = nullptr;
    Color colorStart{0.3f, 0.75f, 1.0f, 1.0f};
    Color colorBreak{1.0f, 0.25f, 0.15f, 1.0f};
    Color currentColorShield{1.0f, 1.0f, 1.0f, 1.0f};
    Material* mat_shield = nullptr;

    static void Fields(FieldList<ShipShieldController>& f) {
        f.Add("speed", &ShipShieldController::speed)
            .Add("colorShield_Off", &ShipShieldController::colorShield_Off)
            .Add("colorStart", &ShipShieldController::colorStart)
            .Add("colorBreak", &ShipShieldController::colorBreak);
    }

    [[nodiscard]] float Health() const { return _health; }
    // Despawns the ship at zero or below; otherwise paints the tint of the new health.
    void SetHealth(float v);

    // Flies to targetpos's direction at kHoverHeight, turns to the planet and raises the shield.
    void FlyToTarget(Vector3 targetpos);
    void TakeDamage(float _damage) override;

    // Whether the shield is up (shown and able to take hits).
    [[nodiscard]] bool ShieldUp() const;

    void Awake() override;

  protected:
    void OnEnable() override;

  private:
    void ActiveShield();
    void OnSubShipsArrived();
    Routine ieShieldEffect();
    void PaintTint(Color c);

    float _health = MaxHealth;
};

}  // namespace velmora
