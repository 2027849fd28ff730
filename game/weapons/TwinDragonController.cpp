/*
 * Runs a flight on two tracks that StartMove sets going together: a path tween that carries the
 * dragon over its waypoints, and a timer coroutine that plays the attack animation. The
 * animation's events come back through OnAnimationEvent and start or stop one beam coroutine per
 * head, each with its own handle. The beams cast rays every frame but do damage only on some of
 * them. Both a new start and disabling the object stop the coroutines and kill the tweens, so
 * nothing carries over into the next use.
 */
#include "game/weapons/TwinDragonController.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics_world.h"
#include "engine/rig/rig.h"
#include "engine/scene/physics_components.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/services/AudioConfig.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/shell/ResourceHolders.h"
#include "game/weapons/LaserController.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

namespace {

// Null when the named child is missing or has no LaserController; the attack methods then start no
// beam.
LaserController* BeamOn(Transform* root, const char* name) {
    Transform* t = TransformUltil::FindTransformRecursive(root, name);
    return t ? t->gameObject()->GetComponent<LaserController>() : nullptr;
}

}  // namespace

void TwinDragonController::Awake() {
    trContainBody = TransformUltil::FindTransformRecursive(transform(), "Body");
    trContainHead = TransformUltil::FindTransformRecursive(transform(), "containHead");
    trBodys.clear();
    def_localPos_body.clear();
    if (trContainBody)
        for (Transform* segment : trContainBody->children()) {
            trBodys.push_back(segment);
            def_localPos_body.push_back(segment->localPosition());
        }
    laserHeadLeft = BeamOn(transform(), "LaserBeamLeft");
    laserHeadRight = BeamOn(transform(), "LaserBeamRight");
    m_animator = GetComponent<Animator>();
}

BoneChainRig* TwinDragonController::Rig() const {
    return GetComponent<BoneChainRig>();
}

void TwinDragonController::StartMove(Vector3 pointStart) {
    // Ends the previous flight's timer and both beams, so the handles are emptied with it and a
    // fresh timer starts below.
    StopAllCoroutines();
    corouLaserHeadLeft = {};
    corouLaserHeadRight = {};
    BoneChainRig* rig = Rig();
    if (rig) rig->SetEnabled(false);
    StartCoroutine(ieFrequence());

    Random& random = world()->random();
    Transform& t = *transform();
    wayPoints.clear();
    // Only the direction of the touched point matters; the distances come from the constants.
    Vector3 d = Normalized(pointStart);
    for (float r : kApproach) wayPoints.push_back(d * r);
    auto* tweens = world()->Service<TweenManager>();
    if (tweens) KillTweens(*tweens, t);
    t.SetPosition(d * kStartDistance);

    // Arcs over the flight's sphere: a point about every 1.8 units between two random ends, the
    // first arc smooth, the others jittered.
    arcCount = random.Range(kArcsMin, kArcsEnd);
    for (int k = 0; k < arcCount; ++k) {
        Vector3 p = Normalized(random.InsideUnitSphere()) * kFlightRadius;
        // The first arc's end is redrawn until it lies at least 3 units from the approach's last
        // point. Then m is at least 2 (3 / 1.8 = 1.67, rounded), and the arc has an inner point to
        // set its heading.
        if (k == 0)
            while (Distance(p, wayPoints.back()) < kFirstArcMinLength)
                p = Normalized(random.InsideUnitSphere()) * kFlightRadius;
        Vector3 last = wayPoints.back();
        // A distance of 9 gives m = 5, hence four inner points and the end. With m at 1 or 0 only
        // the end is added.
        int m = RoundToInt(Distance(p, last) / kPointSpacing);
        for (int j = 1; j < m; ++j) {
            float s = Clamp01(static_cast<float>(j) / static_cast<float>(m));
            // A point on the straight line between the ends would cut below the sphere, so it is
            // pushed back out to the flight radius. Jitter is followed by the same step.
            Vector3 q = Normalized(last + (p - last) * s) * kFlightRadius;
            if (k > 0) q = Normalized(q + random.InsideUnitSphere() * kArcJitter) * kFlightRadius;
            wayPoints.push_back(q);
        }
        wayPoints.push_back(p);
    }
    wayPoints.push_back(Normalized(wayPoints.back()) * kDepartDistance);

    // The approach bends into the first arc.
    wayPoints[2] += Normalized(wayPoints[3] - wayPoints[4]) * kBend;
    // Points 0 to 3 are the approach and 4 is the first of the arc. Point 2 has moved 2 units
    // against the arc's heading, and this one moves 2 units along it.
    wayPoints[1] += Normalized(wayPoints[4] - wayPoints[3]) * kBend;

    // Its back to the sky as it turns into the first arc.
    Vector3 ahead = wayPoints[4] - wayPoints[3];
    // Has to follow the bend, as it uses the moved point 2.
    t.SetRight(Normalized(Cross(ahead, wayPoints[3] - wayPoints[2])));
    if (Angle(ahead, t.up()) > 90.0f) {
        t.Rotate(Vector3{0.0f, 0.0f, 180.0f});
        world()->log().Write("flip");
    }

    // Set while the rig is off, so that it starts from this straight pose.
    PoseBody();
    if (rig) rig->SetEnabled(true);
    PlayProjectileSound(*world(), AudioConfig::Sound_Dragon_Roar);
    if (!tweens) return;

    UseRef use(gameObject());
    DOPath(*tweens, t, wayPoints, PathDef{.resolution = kPathResolution, .orientToPath = true},
           TweenDef{.isAlive = [use] { return use.Valid(); },
                    .duration = kSpeed,
                    .speedBased = true,
                    .ease = Ease::Curve,
                    .curve = cuverMove,
                    .onComplete =
                        [use] {
                            if (GameObject* dragon = use.Get()) SimplePool::Despawn(dragon, false);
                        }});
}

// Lays the segments out by index, each taking its y from the one before, so the order matters. y
// stays at -0.1 up to segment 24, then rises by 0.03 a segment: -0.07 at 25, -0.04 at 26. The
// first segment keeps its rotation.
void TwinDragonController::PoseBody() {
    if (trBodys.empty()) return;
    trBodys[0]->SetLocalPosition(Vector3{0.0f, -0.1f, 0.15f});
    for (std::size_t i = 1; i < trBodys.size(); ++i) {
        float y = trBodys[i - 1]->localPosition().y;
        Vector3 p;
        if (i <= 2)
            p = {0.0f, y, 0.15f};
        else if (i <= 7)
            p = {0.0f, y, 0.024f};
        else if (i <= 24)
            p = {0.0f, y, 0.08f};
        else
            p = {0.0f, y + 0.03f, 0.0f};
        trBodys[i]->SetLocalPosition(p);
        trBodys[i]->SetLocalRotation(Euler(-90.0f, 0.0f, 0.0f));
    }
}

Routine TwinDragonController::ieFrequence() {
    // Comes on top of the loop's own wait, so the first attack falls 9 to 15 seconds after the
    // start.
    co_await WaitForSeconds{world()->random().Range(kFirstWaitMin, kFirstWaitMax)};
    for (;;) {
        co_await WaitForSeconds{world()->random().Range(kAttackWaitMin, kAttackWaitMax)};
        if (m_animator) m_animator->Play(kAttackState, 0, 0.0f);
        PlayProjectileSound(*world(), AudioConfig::Sound_Dragon_Roar);
    }
}

void TwinDragonController::HeadLeftAttack() {
    // A beam still running from an attack that never stopped it would go on firing unseen.
    StopCoroutine(corouLaserHeadLeft);
    if (laserHeadLeft) corouLaserHeadLeft = StartCoroutine(ieLaserAttack(laserHeadLeft->transform(), true));
    PlayProjectileSound(*world(), AudioConfig::Sound_Dragon_Beam);
}

void TwinDragonController::HeadRightAttack() {
    StopCoroutine(corouLaserHeadRight);
    if (laserHeadRight)
        corouLaserHeadRight = StartCoroutine(ieLaserAttack(laserHeadRight->transform(), false));
    PlayProjectileSound(*world(), AudioConfig::Sound_Dragon_Beam);
}

// Stops only this head's beam; the other head and the attack timer run on.
void TwinDragonController::StopLaserHeadLeft() {
    StopCoroutine(corouLaserHeadLeft);
    corouLaserHeadLeft = {};
}

void TwinDragonController::StopLaserHeadRight() {
    StopCoroutine(corouLaserHeadRight);
    corouLaserHeadRight = {};
}

// Names are matched exactly; false tells the caller that the event was not handled here.
bool TwinDragonController::OnAnimationEvent(std::string_view function) {
    if (function == "HeadLeftAttack")
        HeadLeftAttack();
    else if (function == "HeadRightAttack")
        HeadRightAttack();
    else if (function == "StopLaserHeadLeft")
        StopLaserHeadLeft();
    else if (function == "StopLaserHeadRight")
        StopLaserHeadRight();
    else
        return false;
    return true;
}

// Follows the rock or shield in front of the beam until the coroutine is stopped from outside, as
// the loop has no end of its own. The services are looked up anew each frame.
Routine TwinDragonController::ieLaserAttack(Transform* _trHead, bool _isleft) {
    LaserController* beam = _isleft ? laserHeadLeft : laserHeadRight;
    if (!beam || !_trHead) co_return;
    int c = 0;
    for (;;) {
        const PhysicsWorld* physics = world()->Service<PhysicsWorld>();
        const GameMgr* game = world()->Service<GameMgr>();
        LayerMask mask = game && game->layermaskMgr ? game->layermaskMgr->maskCoreShieldMix
                                                    : LayerMask::Of({GameLayers::Core, GameLayers::Shield});
        std::optional<RaycastHit> hit;
        if (physics) hit = physics->Raycast(_trHead->position(), _trHead->forward(), kBeamRange, mask);
        if (hit) {
            beam->SetLaserToPos(hit->point, 0.0f);
            // The counter starts at 0, so the first frame only aims and the second one hits. It is
            // then set to 2 and falls to -1 over three frames, so a steady beam acts on every
            // third frame. Misses count down too, so a beam that finds rock after a long miss
            // carves at once.
            if (c < 0) {
                // A shield takes the hit in place of the planet: even if no weapon is found behind
                // it, nothing is carved.
                if (hit->collider && hit->collider->gameObject()->CompareTag(Tags::Shield)) {
                    if (BaseWeaponController* ship = WeaponOfHitBody(*hit->collider))
                        ship->ReceiveDamage(kBeamDamage);
                } else if (auto* planet = world()->Service<PlanetDamage>()) {
                    planet->Carve(PlanetHit{.pos = hit->point,
                                            .radiusHole = kBeamHole,
                                            .power = 1,
                                            .paintType = PaintType::PaintShape,
                                            .radiusSurface = kBeamMark});
                }
                c = kBeamCarveGap;
            }
        } else {
            beam->SetLaserToPos(beam->transform()->forward() * kBeamFreeLength, 0.0f);
        }
        --c;
        co_await NextFrame{};
    }
}

// Stops the path as well as the coroutines, so a dragon put away early is not moved or despawned
// by its old flight.
void TwinDragonController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    corouLaserHeadLeft = {};
    corouLaserHeadRight = {};
    if (auto* tweens = world()->Service<TweenManager>()) KillTweens(*tweens, *transform());
}

}  // namespace velmora
