/*
 * Deploys the shield ship in steps, each started by the completion of the one before: FlyToTarget
 * moves the ship out and turns it to the centre, ActiveShield sends the subships to their anchors,
 * and OnSubShipsArrived raises the shield and starts the spin and the flicker. Health runs beside
 * this: damage goes through SetHealth, which recolours the shield or ends the ship's use. The
 * flicker reads the same currentColorShield. OnEnable puts back what an earlier use has moved or
 * shown.
 */
#include "game/weapons/ShipShieldController.h"

#include <cmath>
#include <sstream>

#include "engine/scene/line_renderer.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/services/AudioConfig.h"
#include "game/weapons/ProjectileComponents.h"

namespace velmora {

namespace {
// The order matters: name i belongs to the shield's child i as its anchor, and the arrival of the
// first subship raises the shield.
constexpr const char* kSubShipNames[3] = {"subship", "subship (1)", "subship (2)"};
}

void ShipShieldController::Awake() {
    Transform* root = transform();
    trShield = TransformUltil::FindTransformRecursive(root, "Shield");
    if (Transform* laser = TransformUltil::FindTransformRecursive(root, "Laser"))
        lineLaser = laser->gameObject()->GetComponent<LineRenderer>();
    for (int i = 0; i < 3; ++i) {
        subShips[i] = TransformUltil::FindTransformRecursive(root, kSubShipNames[i]);
        // The deployment moves the subships away, so their starting places are kept here for
        // OnEnable to restore.
        if (subShips[i]) def_localpos_subshield[i] = subShips[i]->localPosition();
    }
    trContainSubship = TransformUltil::FindTransformRecursive(root, "containSubship");
    if (trShield)
        if (auto* renderer = trShield->gameObject()->GetComponent<MeshRenderer>())
            mat_shield = renderer->material();
}

void ShipShieldController::SetHealth(float v) {
    _health = v;
    if (v <= 0.0f) {
        // A second blow in the same frame finds the ship hidden: no second break.
        if (gameObject()->activeSelf()) PlayProjectileSound(*world(), AudioConfig::Sound_Shield_Break);
        SimplePool::Despawn(gameObject(), false);
        // A broken ship is neither recoloured nor logged.
        return;
    }
    // The tint follows the share of health left: at half of MaxHealth it is midway between
    // colorBreak and colorStart. The clamp keeps health above the maximum at colorStart.
    currentColorShield = Lerp(colorBreak, colorStart, std::clamp(v / MaxHealth, 0.0f, 1.0f));
    PaintTint(currentColorShield);
    std::ostringstream line;
    line << _health;
    world()->log().Write(line.str());
}

void ShipShieldController::PaintTint(Color c) {
    if (mat_shield) mat_shield->SetColor("_TintColor", c);
}

void ShipShieldController::TakeDamage(float _damage) {
    BaseWeaponController::TakeDamage(_damage);
    SetHealth(Health() - _damage);
}

bool ShipShieldController::ShieldUp() const {
    // Tests the whole hierarchy, so a shield whose ship is switched off also counts as down.
    return trShield && trShield->gameObject()->activeInHierarchy();
}

void ShipShieldController::OnEnable() {
    BaseWeaponController::OnEnable();
    // Ends a flicker left from an earlier use, which would otherwise run beside the new one.
    StopAllCoroutines();
    // Also sets the tint back to colorStart, since SetHealth derives it from the health.
    SetHealth(MaxHealth);
    // Turns the container by a whole number of degrees from 0 to 359, taking the subships with it,
    // so ships do not all deploy at the same angle.
    if (trContainSubship)
        trContainSubship->SetLocalRotation(
            Euler(0.0f, static_cast<float>(world()->random().Range(0, 360)), 0.0f));
    // Both stay hidden until OnSubShipsArrived shows them.
    if (trShield) trShield->gameObject()->SetActive(false);
    if (lineLaser) lineLaser->gameObject()->SetActive(false);
    for (int i = 0; i < 3; ++i)
        if (subShips[i]) subShips[i]->SetLocalPosition(def_localpos_subshield[i]);
}

void ShipShieldController::FlyToTarget(Vector3 targetpos) {
    auto* tweens = world()->Service<TweenManager>();
    if (!tweens) return;
    Transform& t = *transform();
    KillTweens(*tweens, t);
    t.SetForward(targetpos - t.position());
    // Every step of the deployment belongs to this use of the ship: once it is back in the pool the
    // tweens stop where they are and their completions never run.
    UseRef use(gameObject());
    auto alive = [use] { return use.Valid(); };
    // Only the direction of targetpos from the world origin counts: (0, 5, 0) and (0, 10, 0) lead
    // to the same hover point.
    DOMove(*tweens, t, Normalized(targetpos) * kHoverHeight,
           TweenDef{.isAlive = alive,
                    .duration = speed,
                    .speedBased = true,
                    .ease = Ease::OutSine,
                    .onComplete = [this, tweens, alive] {
                        Transform& self = *transform();
                        // The world origin lies along the negated position, so this turns the ship
                        // to face the centre from where the move has ended.
                        DORotateQuaternion(*tweens, self, LookRotation(-self.position()),
                                           TweenDef{.isAlive = alive,
                                                    .duration = kTurnSeconds,
                                                    .ease = Ease::InSine,
                                                    .onComplete = [this] { ActiveShield(); }});
                    }});
}

void ShipShieldController::ActiveShield() {
    auto* tweens = world()->Service<TweenManager>();
    // OnSubShipsArrived uses the shield and the container without testing them, and relies on this
    // check having passed.
    if (!tweens || !trShield || !trContainSubship) return;
    UseRef use(gameObject());
    for (int i = 0; i < 3; ++i) {
        Transform* sub = subShips[i];
        if (!sub) continue;
        KillTweens(*tweens, *sub);
        Transform* anchor = i < trShield->childCount() ? trShield->GetChild(i) : nullptr;
        if (!anchor) continue;
        // The subships are moved in the container's own space, so the anchor's world position is
        // converted first. This takes out the container's random angle, which would otherwise
        // carry them past the anchors.
        Vector3 to = trContainSubship->InverseTransformPoint(anchor->position());
        TweenDef def{
            .isAlive = [use] { return use.Valid(); }, .duration = kDeploySeconds, .ease = Ease::OutSine};
        // The moves start together and last equally long, so one completion is enough to run the
        // next step once. It hangs on subship 0, which therefore needs to exist and have an
        // anchor.
        if (i == 0) def.onComplete = [this] { OnSubShipsArrived(); };
        DOLocalMove(*tweens, *sub, to, def);
    }
}

void ShipShieldController::OnSubShipsArrived() {
    auto* tweens = world()->Service<TweenManager>();
    if (!tweens) return;
    trShield->gameObject()->SetActive(true);
    if (lineLaser) {
        lineLaser->gameObject()->SetActive(true);
        lineLaser->SetPositionCount(4);
        // Four points over three subships give the order 0, 1, 2, 0, which closes the triangle.
        for (int i = 0; i < 4; ++i)
            if (Transform* sub = subShips[i % 3]) lineLaser->SetPosition(i, sub->localPosition());
    }
    KillTweens(*tweens, *trContainSubship);
    Random& random = world()->random();
    // The draw runs from 0 to 99, so each direction comes up half the time.
    float turn = random.Range(0, 100) < 50 ? 360.0f : -360.0f;
    auto degreesPerSecond = static_cast<float>(random.Range(kSpinSpeedMin, kSpinSpeedEnd));
    // A whole turn per loop in the chosen direction, added to wherever the container stands, so the
    // random start angle never shortens the turn nor flips its direction.
    UseRef use(gameObject());
    DOLocalRotate(*tweens, *trContainSubship, Vector3{0.0f, turn, 0.0f}, RotateMode::WorldAxisAdd,
                  TweenDef{.isAlive = [use] { return use.Valid(); },
                           .duration = degreesPerSecond,
                           .speedBased = true,
                           .ease = Ease::Linear,
                           .loops = kInfiniteLoops,
                           .loopType = LoopType::Incremental});
    StartCoroutine(ieShieldEffect());
    PlayProjectileSound(*world(), AudioConfig::Sound_Shield_Up);
}

Routine ShipShieldController::ieShieldEffect() {
    Random& random = world()->random();
    for (;;) {
        // Reads the colour afresh on each pass, so damage taken during the wait is kept when the
        // flicker goes on.
        PaintTint(currentColorShield);
        co_await WaitForSeconds{random.Range(kFlickerWaitMin, kFlickerWaitMax)};
        for (int i = 0; i < random.Range(kFlickerBlinksMin, kFlickerBlinksEnd); ++i) {
            // One blink takes two frames, one in the off colour and one in the current colour;
            // without the second, blinks in a row would merge into one long gap.
            PaintTint(colorShield_Off);
            co_await NextFrame{};
            PaintTint(currentColorShield);
            co_await NextFrame{};
        }
    }
}

}  // namespace velmora
