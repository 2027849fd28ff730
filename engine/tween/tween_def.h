#pragma once
// How a tween runs: timing, ease, loops, callbacks, and what it belongs to. Every field has a
// default, so a definition names only what differs:
//     tweens.To(get, set, 8.8f, TweenDef{.duration = 15.0f, .ease = Ease::Linear});
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace velmora {

enum class LoopType {
    Restart,      // every loop jumps back to the start value
    Incremental,  // every loop starts where the last one ended and adds the same change again
};

inline constexpr int kInfiniteLoops = -1;

struct TweenDef {
    // "Kill the tweens on X" finds the tween through this key. Value tweens leave it null and are
    // stopped only through their handle.
    const void* target = nullptr;
    // Asked before every step: once it answers false (the object the tween drives is gone) the tween
    // ends silently, without update or completion callbacks.
    std::function<bool()> isAlive{};
    // Seconds per loop; with speedBased, a speed (units, or degrees, per second) from which the
    // duration is worked out when the tween starts.
    float duration = 1.0f;
    bool speedBased = false;
    // Seconds before the tween starts; its start value is read when the delay is over.
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    AnimationCurve curve{};  // read with Ease::Curve
    // Number of loops; kInfiniteLoops (any negative number) never ends by itself.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    // Runs on real time instead of game time, so it moves while the game is paused.
    bool unscaledTime = false;
    // Once per frame while the tween runs, after the value has changed.
    std::function<void()> onUpdate{};
    // Once, after the final value is applied. Never for infinite loops, nor for killed tweens.
    std::function<void()> onComplete{};
};

// How a rotation tween reads its Euler target.
enum class RotateMode {
    // Each axis turns the short way: its change is (target − start) wrapped into [−180, 180].
    ShortestPath,
    // Each axis turns by exactly (target − start), with the start read in [0, 360) and no wrapping,
    // so from identity the target (0, 0, 360) is one full turn.
    MayPass360,
    // The given angles are an amount added about the object's own axes, relative to its start.
    LocalAxisAdd,
    // The given angles are an amount added about the world's (or, for a local rotation, the
    // parent's) axes.
    WorldAxisAdd,
};

// Options of a path tween. Positions are Catmull-Rom through the start position and the waypoints.
struct PathDef {
    // Segments per section between two points: accuracy of the path's length and of constant speed.
    int resolution = 10;
    // Turn the object to face along the path as it goes (needs getRotation and setRotation).
    bool orientToPath = false;
    // The model's axis that should face along the path (a model built facing −x uses (−1, 0, 0)).
    Vector3 modelForward{0, 0, 1};
    // Up reference of the orientation. Unset: the object's own current up, so a roll set up before
    // the flight carries through it; set: a fixed world direction.
    std::optional<Vector3> up{};
    std::function<Quaternion()> getRotation{};
    std::function<void(Quaternion)> setRotation{};
};

}  // namespace velmora
