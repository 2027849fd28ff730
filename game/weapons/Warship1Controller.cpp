/*
 * Flies the warship by moving an object it chases, in a chain driven by tween completions.
 * StartMove draws the number of passes and starts the first path. When a path ends, PlanNextPass
 * starts another or, once countAttack is used up, sends the target away and despawns the ship. The
 * firing loop runs beside this as a coroutine and looks only at where the ship is and faces.
 * OnDisable cuts both, so a later StartMove begins with a new target.
 */
#include "game/weapons/Warship1Controller.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/services/AudioConfig.h"
#include "game/weapons/CoreRaycast.h"
#include "game/weapons/MissileFollow.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

namespace {
// Draws for the next pass's target give up after this many tries (a warship that far from the
// planet is never that close to every candidate), keeping the last draw.
constexpr int kMaxPassDraws = 1000;
}  // namespace

void Warship1Controller::Awake() {
    movingController = GetComponent<MissileFollow>();
    trFirePoints.clear();
    // Without a "firepoints" child the list stays empty: a volley then spawns nothing but is still
    // counted and heard.
    if (Transform* ports = TransformUltil::FindTransformRecursive(transform(), "firepoints"))
        for (int c = 0; c < ports->childCount(); ++c) trFirePoints.push_back(ports->GetChild(c));
}

void Warship1Controller::OnEnable() {
    BaseWeaponController::OnEnable();
    volleys = 0;
}

void Warship1Controller::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    // Destroying the target ends the tweens moving it, completions and all.
    if (GameObject* target = trTargetTemp.Get()) world()->Destroy(target);
    trTargetTemp = ObjectRef{};
    if (movingController) movingController->target = ObjectRef{};
}

void Warship1Controller::StartMove(Vector3 targetpos) {
    // The first pass is started below and not counted here: a draw of 2 or 3 makes 3 or 4 passes.
    countAttack = world()->random().Range(kPassesMin, kPassesEnd);
    GameObject* target = trTargetTemp.Get();
    if (!target) {
        Vector3 p = transform()->position();
        target = world()->CreateObject("targetMove");
        target->transform().SetPosition(p + Normalized(targetpos - p) * kTargetLead);
        trTargetTemp = ObjectRef(target);
    }
    if (movingController) movingController->target = ObjectRef(target);
    StartMovingTarget(Normalized(targetpos) * kPassHeight);
    StartCoroutine(ieAttack());
}

void Warship1Controller::StartMovingTarget(Vector3 _targetPos) {
    GameObject* target = trTargetTemp.Get();
    auto* tweens = world()->Service<TweenManager>();
    if (!target || !tweens || !movingController) return;
    Random& random = world()->random();
    Vector3 p = transform()->position();
    // Only the direction of _targetPos counts here. With the ship at (20, 0, 0), a target of (0,
    // 10, 0) and a turn distance of 12, w1 is (0, 12, 0) and w0 is (9, 5.4, 0). w2 carries on from
    // w0 through w1 for a third of the 22.4 between ship and target, to about (-6, 16.4, 0), and
    // is then set 14 to 16 from the centre.
    Vector3 w1 = Normalized(_targetPos) * random.Range(kTurnMin, kTurnMax);
    Vector3 w0 = (p + w1) * 0.5f * kInward;
    Vector3 w2 = w1 + Normalized(w1 - w0) * (Distance(p, _targetPos) / 3.0f);
    w2 = Normalized(w2) * random.Range(kLeaveMin, kLeaveMax);
    Transform& t = target->transform();
    // An earlier tween left running would go on moving the same object against the new path.
    KillTweens(*tweens, t);
    DOPath(*tweens, t, {w0, w1, w2}, PathDef{.resolution = kPathResolution},
           TweenDef{.duration = movingController->speed,
                    .speedBased = true,
                    .ease = Ease::Linear,
                    .onComplete = [this] { PlanNextPass(); }});
}

void Warship1Controller::PlanNextPass() {
    GameObject* target = trTargetTemp.Get();
    auto* tweens = world()->Service<TweenManager>();
    if (!target || !tweens || !movingController) return;
    Random& random = world()->random();
    Vector3 here = transform()->position();
    // The random part is at most 11 long (9 for the exit) against this 12, so the sum can't be
    // zero and the direction stays within about 66 degrees (49 for the exit) of the ship's own.
    Vector3 side = Normalized(here) * kOwnSide;
    if (countAttack <= 0) {
        Vector3 exit = Normalized(side + random.InsideUnitSphere() * kExitSpread);
        UseRef use(gameObject());
        DOMove(*tweens, target->transform(), exit * kExitDistance,
               TweenDef{.duration = movingController->speed,
                        .speedBased = true,
                        .ease = Ease::Linear,
                        .onComplete = [use] {
                            if (GameObject* ship = use.Get()) SimplePool::Despawn(ship, false);
                        }});
        return;
    }
    Vector3 next{0.0f};
    for (int draw = 0; draw < kMaxPassDraws; ++draw) {
        next = Normalized(side + random.InsideUnitSphere() * kPassSpread) * kPassHeight;
        // With the ship 15 from the centre, a draw passes once it lies about 30 degrees or more
        // off the ship's direction.
        if (Distance(next, here) >= kPassMinDistance) break;
    }
    StartMovingTarget(next);
    --countAttack;
}

Routine Warship1Controller::ieAttack() {
    for (;;) {
        Transform& self = *transform();
        if (RaycastCore(*world(), self.position(), self.forward(), kSightRange)) {
            for (Transform* port : trFirePoints) {
                Vector3 at = port->position();
                Quaternion turn = port->rotation();
                if (bulletPrefab) SimplePool::Spawn(world()->log(), bulletPrefab, at, turn);
                if (muzzleFlash) SimplePool::Spawn(world()->log(), muzzleFlash, at, turn);
            }
            ++volleys;
            PlayProjectileSound(*world(), AudioConfig::Sound_Warship_Gun);
            co_await WaitForSeconds{fireRate};
            co_await NextFrame{};
        } else {
            co_await NextFrame{};
        }
    }
}

}  // namespace velmora
