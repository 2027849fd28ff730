#pragma once
// The black hole. Spawned half a unit above the touched spot, it eats a first hole at once, opens
// over a second, stays open for three, closes over two and is gone at six. Every 0.12 s for its
// first four seconds it eats a larger hole and now and then tears a piece of rock from the planet
// close by, which flies into it. Every part of it shown when it was made is scaled with it.
#include <vector>

#include "engine/core/core.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

class BlackholeController : public BaseWeaponController {
    VELMORA_COMPONENT(BlackholeController, BaseWeaponController)
  public:
    // The first hole, carved the moment the black hole appears.
    static constexpr float kFirstHoleRadius = 2.0f;
    static constexpr int kFirstHolePower = 5;
    static constexpr float kFirstMarkRadius = 1.8f;
    // The growing holes of the destroy steps: radius and mark grow with the step's number.
    static constexpr float kHoleRadius = 2.8f;
    static constexpr float kHoleGrowth = 0.07f;
    static constexpr float kMarkRadius = 1.26f;
    static constexpr float kMarkGrowth = 0.062f;
    static constexpr float kCloseSeconds = 2.0f;
    // Debris: rays of this length in a random direction; a hit closer than kDebrisReach spawns a
    // piece kDebrisChance times in a hundred.
    static constexpr float kDebrisRay = 10.0f;
    static constexpr float kDebrisReach = 5.0f;
    static constexpr int kDebrisChance = 80;

    std::vector<Transform*> trParticles;
    Vector3 startScale{0.0f};
    Vector3 endScale{1.0f};
    float timeAttack = 3.0f;
    float timeAppear = 1.0f;
    float delayDestroy = 0.12f;
    std::int32_t i = 0;

    void Awake() override;

  protected:
    void OnEnable() override;

  private:
    void HideBlackhole();
    Routine ieDestroy();
    void SpawnDebris(Vector3 at, Vector3 into);
};

}  // namespace velmora
