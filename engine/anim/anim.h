#pragma once
// Animation: clips that move, show, hide and tint parts of an object over time, and the animator
// component that plays them as named states (one current state per layer) and calls named methods on
// its object's behaviours at authored moments of a clip (animation events).
//
// A template declares an animator with its states, each holding its clip:
//
//     {"type": "Animator", "defaultState": "default", "states": [
//        {"name": "open", "clip": {"length": 0.6, "curves": [
//            {"path": "lid", "property": "rotation.x", "keys": [[0, 0], [0.6, -110]]},
//            {"path": "lid/glow", "property": "active", "keys": [[0, 0], [0.3, 1]]},
//            {"path": "core", "property": "material._EmissionColor.g", "keys": [[0, 0.2], [0.6, 1]]}],
//          "events": [{"time": 0.6, "function": "Opened"}]}}]}
//
// Curves are the engine's authored curves (AnimationCurve keys; "inf" tangents step). Paths name
// descendants of the animator's object by child names joined with "/" ("" is the object itself).
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"

namespace velmora {
class ComponentRegistry;
// Lets templates and scenes name the animator.
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace velmora
