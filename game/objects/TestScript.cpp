/*
 * Two debug actions on one target object: a key-driven jump applied at once, and a timed turn
 * handed to the tween manager. Both look up their service and the target on every call and quietly
 * do nothing when either is missing.
 */
#include "game/objects/TestScript.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace velmora {

void TestScript::Update() {
    const Input* input = world()->Service<Input>();
    GameObject* target = trTarget.Get();
    if (!input || !target || !input->KeyDownThisFrame("R")) return;
    const Vector3 at = world()->random().InsideUnitSphere() * 10.0f;
    target->transform().SetPosition(at);
    // At the origin itself there is no way to face it; the heading is kept.
    if (glm::length(at) > 1e-5f) target->transform().SetForward(-at);
}

void TestScript::RandomRotate() {
    TweenManager* tweens = world()->Service<TweenManager>();
    GameObject* target = trTarget.Get();
    if (!tweens || !target) return;
    const float heading = world()->random().Range(0.0f, 360.0f);
    // By the shortest path a turn from 10 to 350 degrees goes back 20 instead of forward 340.
    DORotate(*tweens, target->transform(), Vector3{0, heading, 0}, RotateMode::ShortestPath,
             TweenDef{.duration = 1.0f});
}

}  // namespace velmora
