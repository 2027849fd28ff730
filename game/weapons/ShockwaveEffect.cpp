/*
 * Ages the effect by frame time and clears a disc sized by that age until the object is despawned.
 */
#include "game/weapons/ShockwaveEffect.h"

#include "game/objects/SimplePool.h"
#include "game/weapons/PlanetDamage.h"

namespace velmora {

void ShockwaveEffect::OnEnable() {
    BaseEffectController::OnEnable();
    time_temp = 0.0f;
}

void ShockwaveEffect::Update() {
    time_temp += world()->time().deltaTime;
    if (time_temp > timeClear) {
        SimplePool::Despawn(gameObject(), false);
        return;
    }
    auto* planet = world()->Service<PlanetDamage>();
    if (!isClearSurface || !planet) return;
    // At 0.3 of 0.6 s the share is 0.5, giving radius 1.5 of 3.
    float share = timeClear > 0.0f ? time_temp / timeClear : 1.0f;
    planet->ClearSurface(transform()->position(), PaintType::PaintShape, Lerp(0.0f, maxRadiusClear, share),
                         kClearHardness);
}

}  // namespace velmora
