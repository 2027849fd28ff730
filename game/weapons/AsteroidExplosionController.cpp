/*
 * Wipes the planet's paint around the burst in growing spheres from one coroutine, started on
 * enable and stopped on disable, so that a pooled burst starts over each time.
 */
#include "game/weapons/AsteroidExplosionController.h"

#include "game/objects/SimplePool.h"
#include "game/weapons/PlanetDamage.h"

namespace velmora {

void AsteroidExplosionController::OnEnable() {
    BaseEffectController::OnEnable();
    // The first step runs here, before the rock that spawned the burst has had its say.
    StartCoroutine(ieClearSurface());
}

void AsteroidExplosionController::OnDisable() {
    BaseEffectController::OnDisable();
    StopAllCoroutines();
}

Routine AsteroidExplosionController::ieClearSurface() {
    radiusTemp = 0.0f;
    smooth = 30;
    // With the defaults the radius grows by 3 / 30 = 0.1 per step, with 1.5 / 30 = 0.05 seconds
    // between steps.
    delta_clear = maxRadiusClear / static_cast<float>(smooth);
    for (i = 1; i < smooth; ++i) {
        radiusTemp += delta_clear;
        auto* planet = world()->Service<PlanetDamage>();
        if (isClearSurface && planet)
            planet->ClearSurface(transform()->position(), PaintType::PaintSphere, radiusTemp, kClearHardness);
        co_await WaitForSeconds{timeClear / static_cast<float>(smooth)};
    }
    co_await WaitForSeconds{kLinger};
    SimplePool::Despawn(gameObject(), false);
}

}  // namespace velmora
