/*
 * Supplies what sets the heavy ship apart, as overrides of ChargingLaserShip's hooks. Awake looks
 * up the gun and the animator once; both may be absent, so each hook tests for them before use.
 * The gun is reached through SpinningPart, and the animator is sent to "default", "open" and
 * "close" as the ship's run goes on. isHeatingPlanet links OnEnable and OnPlanetCarve, so that one
 * use asks for heating once.
 */
#include "game/weapons/LaserShipDestroyPlanetController.h"

#include "engine/tween/transform_tweens.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/TransformUltil.h"
#include "game/shell/GameMgr.h"

namespace velmora {

void LaserShipDestroyPlanetController::Awake() {
    ChargingLaserShip::Awake();
    if (Transform* t = TransformUltil::FindTransformRecursive(transform(), "contain"))
        trLaserGun = t->gameObject();
    if (transform()->childCount() > 0)
        m_animator = transform()->GetChild(0)->gameObject()->GetComponent<Animator>();
}

void LaserShipDestroyPlanetController::OnEnable() {
    ChargingLaserShip::OnEnable();
    // Cleared on each enable, so a ship that is used again can start the heating again.
    isHeatingPlanet = false;
}

Transform* LaserShipDestroyPlanetController::SpinningPart() const {
    GameObject* gun = trLaserGun.Get();
    return gun ? &gun->transform() : nullptr;
}

TemplateRef LaserShipDestroyPlanetController::ShockWave() const {
    GameMgr* game = world()->Service<GameMgr>();
    // An empty template stands for no shock wave while the game manager or its prefab manager is
    // absent.
    if (!game || !game->prefabMgr) return {};
    return game->prefabMgr->GetPrefab(PrefabName::EffectLaserDestroyShockWave);
}

void LaserShipDestroyPlanetController::OnFlyToTarget() {
    if (Transform* gun = SpinningPart()) gun->SetLocalEulerAngles(Vector3{0.0f});
    if (m_animator) m_animator->Play("default", 0, 0.0f);
}

void LaserShipDestroyPlanetController::OnChargeStart() {
    if (m_animator) m_animator->Play("open", 0, 0.0f);
}

TweenHandle LaserShipDestroyPlanetController::Spin(Ease ease, int loops, std::function<void()> onComplete) {
    Transform* gun = SpinningPart();
    // Without a gun no tween starts: the caller gets an empty handle and onComplete is not run.
    if (!gun) return {};
    // The charging turns add a full turn about the world axes; the volley's last one turns the gun
    // through the same angles from where it stands, in the mode that may pass 360 degrees.
    bool last = ease == Ease::OutSine;
    TweenDef def{.isAlive = SameUse(),
                 .duration = rotateSpeed,
                 .speedBased = true,
                 .ease = ease,
                 .loops = loops,
                 .loopType = LoopType::Restart,
                 .onComplete = std::move(onComplete)};
    // The ease is the only mark of the last turn, so a caller that passes OutSine for another turn
    // also gets the local mode.
    if (last) return DOLocalRotate(tweens(), *gun, targetRotate, RotateMode::MayPass360, std::move(def));
    return DORotate(tweens(), *gun, targetRotate, RotateMode::WorldAxisAdd, std::move(def));
}

void LaserShipDestroyPlanetController::OnMiss() {
    // The end point is measured from the world origin, not from the ship. A ship at (0, 0, 14)
    // looking at the centre has forward (0, 0, -1), so the beam ends at (0, 0, -35), 49 units from
    // the ship.
    if (laserController)
        laserController->SetLaserToPos(Normalized(transform()->forward()) * kMissReach, 0.0f);
}

void LaserShipDestroyPlanetController::OnPlanetCarve() {
    if (isHeatingPlanet) return;
    isHeatingPlanet = true;
    laser_ship::HeatPlanet(*world());
}

void LaserShipDestroyPlanetController::OnLeave() {
    if (m_animator) m_animator->Play("close");
}

}  // namespace velmora
