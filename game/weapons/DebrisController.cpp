#include "game/weapons/DebrisController.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/SimplePool.h"

namespace velmora {

void DebrisController::OnEnable() {
    BaseWeaponController::OnEnable();
}

void DebrisController::MoveTotarget(Vector3 targetPos) {
    auto* tweens = world()->Service<TweenManager>();
    if (!tweens) return;
    Transform& t = *transform();
    KillTweens(*tweens, t);
    t.SetLocalScale(kVectorOne);
    // The flight belongs to this use of the piece: once it is back in the pool (or handed out again)
    // the flight stops and its arrival does nothing.
    UseRef use(gameObject());
    DOMove(*tweens, t, targetPos,
           TweenDef{.isAlive = [use] { return use.Valid(); },
                    .duration = speedMove,
                    .speedBased = true,
                    .ease = Ease::Linear,
                    .onComplete =
                        [use] {
                            if (GameObject* piece = use.Get()) SimplePool::Despawn(piece, false);
                        }});
}

}  // namespace velmora
