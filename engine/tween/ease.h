#pragma once
// Easing: how a tween's normalised time (0..1) becomes progress along its value.
#include "engine/tween/animation_curve.h"

namespace velmora {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    OutQuad,
    // The tween's own AnimationCurve, read over time 0..1. Its values may leave 0..1 (overshoot).
    Curve,
};

// A tween that does not name an ease decelerates into its end value: out-quadratic.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at normalised time t (clamped to 0..1). `curve` is read only for Ease::Curve; a missing
// curve there behaves as Linear.
[[nodiscard]] float EvaluateEase(Ease ease, float t, const AnimationCurve* curve = nullptr);

}  // namespace velmora
