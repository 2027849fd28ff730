/*
 * Drives the ship through a chain in which each step starts the next: FlyToTarget moves it, the
 * move's end turns it, the turn's end charges it, and a delayed action starts the firing
 * coroutine, which ends with the fly-away and the despawn. The coroutine calls FireFrame once per
 * frame, and the two share the remaining time, the carve countdown and the first-hit flag.
 * Variants supply the numbers and extra steps through the virtual hooks. Callbacks that may come
 * late are tied to the current use of the pooled ship.
 */
#include "game/weapons/ChargingLaserShip.h"

#include "engine/scene/audio_source.h"
#include "engine/tween/transform_tweens.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/services/AudioConfig.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/BaseEffectController.h"

namespace velmora {

namespace {
void PlayGameSound(World& world, const char* sound) {
    if (GameMgr* game = world.Service<GameMgr>(); game && game->audioMgr)
        game->audioMgr->PlaySound(sound, true);
}
}  // namespace

// Needs a TweenManager service in the world.
TweenManager& ChargingLaserShip::tweens() const {
    return *world()->Service<TweenManager>();
}

// The use is captured at the moment of the call, so ask for the predicate during the use it should
// guard; it turns false once that use is over.
std::function<bool()> ChargingLaserShip::SameUse() const {
    UseRef use(gameObject());
    return [use] { return use.Valid(); };
}

void ChargingLaserShip::Awake() {
    laserController = GetComponentInChildren<LaserController>(true);
    if (Transform* t = TransformUltil::FindTransformRecursive(transform(), "EffectConvergent"))
        effectPreAttack = t->gameObject();
    if (Transform* hum = TransformUltil::FindTransformRecursive(transform(), "hum"))
        hum_ = hum->gameObject()->GetComponent<AudioSource>();
}

void ChargingLaserShip::OnEnable() {
    BaseWeaponController::OnEnable();
    stage_ = "approaching";
    ShowBeam(false);
    ShowCharge(false);
}

void ChargingLaserShip::OnDisable() {
    BaseWeaponController::OnDisable();
    KillOwnTweens();
    if (hum_) hum_->Stop();
}

void ChargingLaserShip::KillOwnTweens() {
    if (Transform* part = SpinningPart()) KillTweens(tweens(), *part);
    KillTweens(tweens(), *transform());
}

// The hum is started only when silent, so showing a beam that is already on does not restart its
// sound.
void ChargingLaserShip::ShowBeam(bool shown) {
    if (laserController) laserController->gameObject()->SetActive(shown);
    if (!hum_) return;
    if (shown && !hum_->isPlaying())
        hum_->Play();
    else if (!shown)
        hum_->Stop();
}

void ChargingLaserShip::ShowCharge(bool shown) {
    if (GameObject* e = effectPreAttack.Get()) e->SetActive(shown);
}

// The planet's centre is the origin, so scaling the target's direction by HoverHeight gives the
// point straight above it: a target at (0, 10, 0) with a hover height of 20 gives (0, 20, 0). As
// the tween is speed based, its duration field holds a speed: at 8, a flight of 16 units takes 2
// s.
void ChargingLaserShip::FlyToTarget(Vector3 targetpos) {
    KillTweens(tweens(), *transform());
    OnFlyToTarget();
    stage_ = "approaching";
    transform()->SetForward(targetpos - transform()->position());
    auto alive = SameUse();
    DOMove(tweens(), *transform(), Normalized(targetpos) * HoverHeight(),
           TweenDef{.isAlive = alive,
                    .duration = speed,
                    .speedBased = true,
                    .ease = Ease::OutSine,
                    .onComplete = [this, alive] {
                        stage_ = "turning";
                        // The negated position points from the ship to the origin, which turns the
                        // nose down through the touched spot.
                        DORotateQuaternion(tweens(), *transform(), LookRotation(-transform()->position()),
                                           TweenDef{.isAlive = alive,
                                                    .duration = kTurnTime,
                                                    .ease = Ease::InSine,
                                                    .onComplete = [this] { StartAttack(); }});
                    }});
}

void ChargingLaserShip::StartAttack() {
    stage_ = "charging";
    PlayGameSound(*world(), AudioConfig::Sound_Laser_Charge);
    OnChargeStart();
    ShowCharge(true);
    if (Transform* part = SpinningPart()) {
        KillTweens(tweens(), *part);
        // A first turn that speeds up, then the same turn again and again at full speed.
        Spin(Ease::InSine, 1, [this] { Spin(Ease::Linear, kInfiniteLoops, {}); });
    }
    // The charge-up's end belongs to this use of the ship: a ship despawned and spawned again before
    // it comes must not start firing.
    UseRef use(gameObject());
    if (GameMgr* game = world()->Service<GameMgr>())
        game->DelayActionUseCoroutine(timeConvergent, [this, use] {
            if (!use.Valid()) return;
            ShowCharge(false);
            StartCoroutine(ieActiveLaser(VolleyLength()));
        });
}

// The beam's end follows the hit on every frame, but damage and carving wait for the countdown.
void ChargingLaserShip::FireFrame() {
    std::optional<laser_ship::BeamHit> hit = laser_ship::CastBeam(*transform());
    if (hit) {
        if (isFirstTrigger) {
            // Cleared on the first hit even when the variant has no shock wave, so a volley tries
            // this once.
            isFirstTrigger = false;
            if (TemplateRef wave = ShockWave()) {
                GameObject* fx = SimplePool::Spawn(wave, hit->point, LookRotation(hit->point));
                if (auto* effect = fx ? fx->GetComponent<BaseEffectController>() : nullptr)
                    effect->isClearSurface = hit->shield == nullptr;
            }
        }
        if (laserController) laserController->SetLaserToPos(hit->point, 0.0f);
        // The counter is also lowered on the frame that sets it, so a value of 3 carves on every
        // fourth frame. It starts at 0, which is not below zero, so the volley's first frame only
        // shows the beam. Frames without a hit lower it too.
        if (cnt_delaydestroy < 0) {
            if (hit->shield) {
                laser_ship::DamageShield(*hit->shield, ShieldDamage());
            } else {
                OnPlanetCarve();
                laser_ship::Carve(*world(), hit->point, radiusHole, PaintType::PaintSphere, radiusSurface);
            }
            cnt_delaydestroy = FramesBetweenCarves();
        }
    } else {
        OnMiss();
    }
    timeremain -= world()->time().deltaTime;
    cnt_delaydestroy -= 1;
}

// The time is checked after FireFrame, so even a volley of zero length fires for one frame.
Routine ChargingLaserShip::ieActiveLaser(float T) {
    stage_ = "firing";
    timeActive = T;
    // The beam's sound is the ship's own looping source, so it falls silent with this ship's beam
    // and never cuts off another ship's or the player's.
    ShowBeam(true);
    isFirstTrigger = true;
    timeremain = T;
    cnt_delaydestroy = 0;
    for (;;) {
        FireFrame();
        if (timeremain <= 0.0f) break;
        co_await NextFrame{};
    }
    ShowBeam(false);
    stage_ = "leaving";
    if (Transform* part = SpinningPart()) {
        KillTweens(tweens(), *part);
        Spin(Ease::OutSine, 1, {});
    }
    co_await WaitForSeconds{kWaitBeforeLeaving};
    // Done before OnLeave, so that tweens a variant starts there on the ship are not killed with
    // the old ones.
    KillTweens(tweens(), *transform());
    OnLeave();
    auto alive = SameUse();
    // Straight out from the planet's centre, to kLeaveHeight units from it.
    DOMove(tweens(), *transform(), Normalized(transform()->position()) * kLeaveHeight,
           TweenDef{.isAlive = alive, .duration = kLeaveTime, .ease = Ease::InSine, .onComplete = [this] {
                        SimplePool::Despawn(gameObject(), false);
                    }});
}

}  // namespace velmora
