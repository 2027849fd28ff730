/*
 * Builds one flight as a list of waypoints and hands it to a path tween, which then drives
 * everything else: each tween update calls the carve check, and completion returns the worm to the
 * pool. The bones' rest pose is read once in Awake and reapplied, drawn together, at every start.
 * The rig is switched off while the pose is rewritten and on again before the path begins.
 * Disabling the object kills the tweens on its transform.
 */
#include "game/weapons/SpaceWormController.h"

#include "engine/physics/physics_world.h"
#include "engine/rig/rig.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/services/AudioConfig.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/shell/ResourceHolders.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

// Records the rest pose before any flight has bent the bones. Both lists are filled together, so
// one index serves the two. Without "Armature" they stay empty and StartMove skips the posing.
void SpaceWormController::Awake() {
    trContainBone = TransformUltil::FindTransformRecursive(transform(), "Armature");
    defPosBones.clear();
    defLocalRotations.clear();
    if (!trContainBone) return;
    for (Transform* bone : trContainBone->children()) {
        defPosBones.push_back(bone->localPosition());
        defLocalRotations.push_back(bone->localRotation());
    }
}

void SpaceWormController::OnEnable() {
    BaseWeaponController::OnEnable();
}

void SpaceWormController::OnDisable() {
    BaseWeaponController::OnDisable();
    if (auto* tweens = world()->Service<TweenManager>()) KillTweens(*tweens, *transform());
}

// The rig sits on the first child, not on this object. Null when there is no child or no rig, so
// callers test it.
BoneChainRig* SpaceWormController::Rig() const {
    Transform* first = transform()->GetChild(0);
    return first ? first->gameObject()->GetComponent<BoneChainRig>() : nullptr;
}

void SpaceWormController::StartMove() {
    BoneChainRig* rig = Rig();
    // Off while the bones are reset below, so that the rig does not work against the new pose.
    if (rig) rig->SetEnabled(false);
    Random& random = world()->random();
    Transform& t = *transform();
    Vector3 s = t.position();
    auto* tweens = world()->Service<TweenManager>();
    // A restart in mid-flight must drop the old path first, or two tweens would move the same
    // transform.
    if (tweens) KillTweens(*tweens, t);
    waypoints.clear();

    // Points outwards from the planet's centre; the dive comes from shrinking distances along it:
    // 40, 37 and so on to 13 for the tenth point.
    Vector3 down = Normalized(s);
    for (int i = 0; i < kDivePoints; ++i)
        waypoints.push_back(down * (kDiveFrom - kDiveStep * static_cast<float>(i)) +
                            random.InsideUnitSphere() * kDiveJitter);
    for (int pass = 0; pass < kTunnels; ++pass)
        for (float r : kTunnelRadii) {
            // Every tunnel point gets its own random direction, so the path crosses the inside
            // between the radii. Two passes over six radii give 12 points.
            Vector3 direction = Normalized(random.InsideUnitSphere());
            waypoints.push_back(direction * r + random.InsideUnitSphere());
        }
    Vector3 out = Normalized(random.InsideUnitSphere());
    for (int i = 0; i < kExitPoints; ++i)
        waypoints.push_back(out * (kExitFrom + kExitStep * static_cast<float>(i)) +
                            random.InsideUnitSphere() * kExitJitter);

    // A faster worm starts with its bones drawn closer together; the rig stretches them out.
    if (trContainBone) {
        const std::vector<Transform*>& bones = trContainBone->children();
        for (std::size_t i = 0; i < bones.size() && i < defPosBones.size(); ++i) {
            // At the default speed of 9.5 the divisor is 10, so a bone starts at a tenth of its
            // rest offset.
            bones[i]->SetLocalPosition(defPosBones[i] / (speedMove + kBonePoseSlack));
            bones[i]->SetLocalRotation(defLocalRotations[i]);
        }
    }
    if (rig) rig->SetEnabled(true);
    if (!tweens) return;

    UseRef use(gameObject());
    // With speedBased set, duration carries a speed, not a number of seconds.
    DOPath(*tweens, t, waypoints,
           PathDef{.resolution = kPathResolution, .orientToPath = true, .modelForward = Vector3{-1, 0, 0}},
           TweenDef{.isAlive = [use] { return use.Valid(); },
                    .duration = speedMove,
                    .speedBased = true,
                    .ease = Ease::Linear,
                    .onUpdate =
                        [this, use] {
                            if (use.Valid()) CheckDestroy();
                        },
                    .onComplete =
                        [use] {
                            if (GameObject* worm = use.Get()) SimplePool::Despawn(worm, false);
                        }});
}

void SpaceWormController::CheckDestroy() {
    // At 0 the check runs, sets 4 and drops to 3 below; the next three steps count down to 0, so
    // the fifth step checks again.
    if (delayCheckDestroy <= 0) {
        // The flight has just moved the worm, carrying the bones along stiffly; the dig points are
        // where the rig puts them.
        if (BoneChainRig* rig = Rig()) rig->Settle();
        const PhysicsWorld* physics = world()->Service<PhysicsWorld>();
        PlanetDamage* planet = world()->Service<PlanetDamage>();
        const GameMgr* game = world()->Service<GameMgr>();
        LayerMask core = game && game->layermaskMgr ? game->layermaskMgr->maskCorePlanet
                                                    : LayerMask::Of({GameLayers::Core});
        bool carved = false;
        bool head = false;
        Vector3 headAt{0.0f};
        for (const ObjectRef& dig : pointDigs) {
            GameObject* point = dig.Get();
            if (!point || !physics || !planet) continue;
            Vector3 at = point->transform().position();
            if (!physics->CheckSphere(at, kDigProbe, core)) continue;
            planet->Carve(PlanetHit{.pos = at,
                                    .radiusHole = radiusDig,
                                    .power = 1,
                                    .paintType = PaintType::PaintSphere,
                                    .radiusSurface = radiusClearSurface});
            // The address comparison finds the first dig point, so the loop has to bind by
            // reference, not by copy.
            if (!carved && &dig == &pointDigs.front()) {
                head = true;
                headAt = at;
            }
            carved = true;
        }
        if (carved) ShowDigging(head, headAt);
        delayCheckDestroy = kCheckEvery;
    }
    --delayCheckDestroy;
}

void SpaceWormController::ShowDigging(bool head, Vector3 at) {
    double now = world()->time().time;
    // Sound and spray keep separate clocks, as several checks can carve within one interval. Both
    // use world time, and nothing here resets them between flights.
    if (now >= nextGrind_) {
        PlayProjectileSound(*world(), AudioConfig::Sound_Worm_Grind, false);
        nextGrind_ = now + grindInterval;
    }
    if (head && rockSpray && now >= nextSpray_) {
        SimplePool::Spawn(rockSpray, at, transform()->rotation());
        nextSpray_ = now + sprayInterval;
    }
}

}  // namespace velmora
