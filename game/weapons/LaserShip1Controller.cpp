/*
 * Runs one use of the orbiting ship as a descent tween followed by two coroutines side by side.
 * OnEnable starts the descent, and its completion starts ieOrbit, which moves the ship and ends
 * its use, and ieFire, which times the volleys and calls FireFrame. The two routines meet only in
 * the ship's transform: the orbit turns it, and the beam is cast along wherever it then points.
 * OnDisable stops both and hides the beam.
 */
#include "game/weapons/LaserShip1Controller.h"

#include "engine/scene/audio_source.h"
#include "engine/tween/transform_tweens.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/weapons/LaserShipPlanet.h"

namespace velmora {

void LaserShip1Controller::Awake() {
    laserController = GetComponentInChildren<LaserController>(true);
    if (Transform* hum = TransformUltil::FindTransformRecursive(transform(), "hum"))
        hum_ = hum->gameObject()->GetComponent<AudioSource>();
}

void LaserShip1Controller::OnEnable() {
    BaseWeaponController::OnEnable();
    stage_ = "approaching";
    ShowBeam(false);
    TweenManager& tweens = *world()->Service<TweenManager>();
    // Clears a tween left on this transform, so that two tweens never pull the ship at once.
    KillTweens(tweens, *transform());
    float r = world()->random().Range(12.8f, 14.0f);
    UseRef use(gameObject());
    // The goal lies on the line from the world origin through the ship, 12.8 to 14 units out, so
    // the ship moves straight along its own radius. With speedBased set, the duration is read as
    // units per second.
    DOMove(tweens, *transform(), Normalized(transform()->position()) * r,
           TweenDef{.isAlive = [use] { return use.Valid(); },
                    .duration = kDescentSpeed,
                    .speedBased = true,
                    .ease = Ease::OutSine,
                    .onComplete =
                        [this, use] {
                            if (!use.Valid()) return;
                            StartCoroutine(ieOrbit());
                            // The integer range leaves out its upper end, so T is a whole number
                            // from 20 to 39 seconds.
                            StartCoroutine(ieFire(static_cast<float>(world()->random().Range(20, 40))));
                        }});
}

void LaserShip1Controller::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    ShowBeam(false);
}

void LaserShip1Controller::ShowBeam(bool shown) {
    if (laserController) laserController->gameObject()->SetActive(shown);
    if (!hum_) return;
    // Play is skipped while the hum is sounding, so showing a beam that is already shown does not
    // restart it.
    if (shown && !hum_->isPlaying())
        hum_->Play();
    else if (!shown)
        hum_->Stop();
}

Routine LaserShip1Controller::ieOrbit() {
    rdAxis = world()->random().InsideUnitSphere();
    lifetime = static_cast<float>(world()->random().Range(35, 55));
    for (;;) {
        // Position and orientation turn together, so the ship keeps facing the centre.
        transform()->RotateAround(Vector3{0.0f}, rdAxis, kOrbitDegreesPerFrame);
        // The turn is counted per frame but the lifetime in seconds: at 60 frames per second the
        // ship covers 0.07 * 60 = 4.2 degrees a second.
        lifetime -= world()->time().deltaTime;
        if (lifetime < 0.0f) {
            SimplePool::Despawn(gameObject(), false);
            // Leaves the routine at once, so the ship is not turned again after it has been handed
            // back.
            co_return;
        }
        co_await NextFrame{};
    }
}

void LaserShip1Controller::FireFrame() {
    if (std::optional<laser_ship::BeamHit> hit = laser_ship::CastBeam(*transform())) {
        if (laserController) laserController->SetLaserToPos(hit->point, 0.0f);
        // A carve sets the counter to 5 and the end of that frame lowers it to 4. The next five
        // frames see 4, 3, 2, 1 and 0, and the sixth sees -1 and carves again.
        if (cnt_delaydestroy < 0) {
            if (hit->shield)
                laser_ship::DamageShield(*hit->shield, kShieldDamage);
            else
                laser_ship::Carve(*world(), hit->point, kHoleRadius, PaintType::PaintShape, kMarkRadius);
            cnt_delaydestroy = kFramesBetweenCarves;
        }
    }
    timeremain -= world()->time().deltaTime;
    // Falls on frames without a hit too, so a beam that has missed for a while carves as soon as
    // it meets something.
    cnt_delaydestroy -= 1;
}

Routine LaserShip1Controller::ieFire(float T) {
    timeActive = T;
    stage_ = "orbiting";
    co_await WaitForSeconds{world()->random().Range(2.0f, 3.0f)};
    ShowBeam(true);
    stage_ = "firing";
    timeremain = T;
    cnt_delaydestroy = 0;
    for (;;) {
        FireFrame();
        if (timeremain <= 0.0f) {
            // The counter carries over the pause, so the first hit after it is carved at once.
            ShowBeam(false);
            stage_ = "orbiting";
            co_await WaitForSeconds{kPause};
            timeremain = T;
            ShowBeam(true);
            stage_ = "firing";
        }
        co_await NextFrame{};
    }
}

}  // namespace velmora
