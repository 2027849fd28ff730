/*
 * Runs the black hole as two tracks that OnEnable starts side by side. A chain of tweens opens the
 * parts, holds them, closes them and finally despawns the object, while a coroutine carves
 * widening holes and throws debris until its step count runs out. The parts are gathered once in
 * Awake, and both halves of the tween chain walk that same list.
 */
#include "game/weapons/BlackholeController.h"

#include <cmath>

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/SimplePool.h"
#include "game/services/AudioConfig.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/CoreRaycast.h"
#include "game/weapons/DebrisController.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

namespace {
// Depth first with the parent ahead of its children, so the root lands at index 0, where OnEnable
// and HideBlackhole hang their callbacks. A hidden child is skipped together with everything below
// it.
void CollectShown(Transform* t, std::vector<Transform*>& out) {
    out.push_back(t);
    for (int c = 0; c < t->childCount(); ++c)
        if (Transform* child = t->GetChild(c); child && child->gameObject()->activeSelf())
            CollectShown(child, out);
}
}  // namespace

void BlackholeController::Awake() {
    trParticles.clear();
    CollectShown(transform(), trParticles);
}

void BlackholeController::OnEnable() {
    BaseWeaponController::OnEnable();
    // The destroy steps count in the member i, so a routine left running from before would advance
    // the same counter as the new one.
    StopAllCoroutines();
    StartCoroutine(ieDestroy());
    Vector3 here = transform()->position();
    if (auto* planet = world()->Service<PlanetDamage>())
        planet->Carve(PlanetHit{.pos = here,
                                .radiusHole = kFirstHoleRadius,
                                .power = kFirstHolePower,
                                .paintType = PaintType::PaintSphere,
                                .radiusSurface = kFirstMarkRadius});
    PlayProjectileSound(*world(), AudioConfig::Sound_Blackhole);
    auto* tweens = world()->Service<TweenManager>();
    if (!tweens) return;
    // The opening, and the closing it schedules, belong to this use: taken back early, the black
    // hole never reopens nor despawns a later use of the same object.
    UseRef use(gameObject());
    for (std::size_t k = 0; k < trParticles.size(); ++k) {
        Transform& t = *trParticles[k];
        // A tween still running on the part would go on writing its scale and fight the opening.
        KillTweens(*tweens, t);
        t.SetLocalScale(startScale);
        TweenDef def{
            .isAlive = [use] { return use.Valid(); }, .duration = timeAppear, .ease = Ease::InOutSine};
        // Only the root's tween carries the callback, so the closing is scheduled once and not
        // once per part.
        if (k == 0) def.onComplete = [this] { HideBlackhole(); };
        DOScale(*tweens, t, endScale, def);
    }
}

// Runs when the opening ends, so the delay counts from there: with the defaults, 1 s of opening, 3
// s of delay and 2 s of closing bring the despawn at 6 s.
void BlackholeController::HideBlackhole() {
    auto* tweens = world()->Service<TweenManager>();
    if (!tweens) return;
    UseRef use(gameObject());
    for (std::size_t k = 0; k < trParticles.size(); ++k) {
        TweenDef def{.isAlive = [use] { return use.Valid(); },
                     .duration = kCloseSeconds,
                     .delay = timeAttack,
                     .ease = Ease::InOutSine};
        if (k == 0)
            def.onComplete = [use] {
                if (GameObject* self = use.Get()) SimplePool::Despawn(self, false);
            };
        DOScale(*tweens, *trParticles[k], startScale, def);
    }
}

// Each step waits first and carves afterwards. With the defaults the limit is 4 / 0.12 = 33.3, so
// i runs from 0 to 33: 34 carves, the last with a hole radius of 2.8 + 33 * 0.07 = 5.11.
Routine BlackholeController::ieDestroy() {
    delayDestroy = 0.12f;
    i = 0;
    Vector3 here = transform()->position();
    Random& random = world()->random();
    while (static_cast<float>(i) < (timeAttack + timeAppear) / delayDestroy) {
        co_await WaitForSeconds{delayDestroy};
        if (auto* planet = world()->Service<PlanetDamage>())
            planet->Carve(PlanetHit{.pos = here,
                                    .radiusHole = kHoleRadius + static_cast<float>(i) * kHoleGrowth,
                                    .power = 1,
                                    .paintType = PaintType::PaintSphere,
                                    .radiusSurface = kMarkRadius + static_cast<float>(i) * kMarkGrowth});
        Vector3 direction = random.InsideUnitSphere();
        // The chance is rolled only after the ray has met the core. The ray is longer than
        // kDebrisReach, so a hit 7 units away is found but gives no debris.
        if (auto hit = RaycastCore(*world(), here, direction, kDebrisRay))
            if (random.Range(0, 100) < kDebrisChance && Distance(hit->point, here) < kDebrisReach)
                SpawnDebris(hit->point, here);
        ++i;
    }
}

// Picks one of two kinds of piece at random and gives it a random orientation. MoveTotarget then
// owns the piece's flight and its despawn on arrival.
void BlackholeController::SpawnDebris(Vector3 at, Vector3 into) {
    GameMgr* gm = world()->Service<GameMgr>();
    if (!gm || !gm->prefabMgr) return;
    Random& random = world()->random();
    auto a = static_cast<float>(random.Range(0, 360));
    auto b = static_cast<float>(random.Range(0, 360));
    auto c = static_cast<float>(random.Range(0, 360));
    PrefabName kind = random.Range(0, 100) < 50 ? PrefabName::Debris1 : PrefabName::Debris2;
    GameObject* piece = SimplePool::Spawn(world()->log(), gm->prefabMgr->GetPrefab(kind), at, Euler(a, b, c));
    if (auto* debris = piece ? piece->GetComponent<DebrisController>() : nullptr) debris->MoveTotarget(into);
}

}  // namespace velmora
