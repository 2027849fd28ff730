/*
 * Supplies the charging ship's hooks for a ship whose "model" child does the spinning. Awake finds
 * the model, OnChargeStart sets it straight, and Spin turns it about its z axis with the ease and
 * loop count the caller asks for. The model may be absent, so its users test SpinningPart first.
 */
#include "game/weapons/ShipLaser2.h"

#include "engine/tween/transform_tweens.h"
#include "game/objects/TransformUltil.h"

namespace velmora {

void ShipLaser2::Awake() {
    ChargingLaserShip::Awake();
    if (Transform* t = TransformUltil::FindTransformRecursive(transform(), "model"))
        trModel = t->gameObject();
}

Transform* ShipLaser2::SpinningPart() const {
    GameObject* model = trModel.Get();
    return model ? &model->transform() : nullptr;
}

void ShipLaser2::OnChargeStart() {
    // The charging spin starts from the identity, so each of its turns is a whole one.
    if (Transform* model = SpinningPart()) model->SetLocalRotation(kQuaternionIdentity);
}

TweenHandle ShipLaser2::Spin(Ease ease, int loops, std::function<void()> onComplete) {
    Transform* model = SpinningPart();
    // Without a model the handle is empty and onComplete is not run.
    if (!model) return {};
    // 360 degrees is the same pose as 0, so the mode must allow the full way round or there would
    // be nothing to turn. From the identity, each restarted loop begins in the pose where the last
    // one ended, so no jump shows.
    return DOLocalRotate(tweens(), *model, Vector3{0.0f, 0.0f, 360.0f}, RotateMode::MayPass360,
                         TweenDef{.isAlive = SameUse(),
                                  .duration = rotateSpeed,
                                  .speedBased = true,
                                  .ease = ease,
                                  .loops = loops,
                                  .loopType = LoopType::Restart,
                                  .onComplete = std::move(onComplete)});
}

}  // namespace velmora
