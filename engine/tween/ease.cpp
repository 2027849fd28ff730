#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace velmora {

float EvaluateEase(Ease ease, float t, const AnimationCurve* curve) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The built-in eases land exactly on their ends, so a finished tween sits exactly on its end value.
    if (ease != Ease::Curve && (t == 0.0f || t == 1.0f)) return t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::Curve:
            return curve ? curve->Evaluate(t) : t;
    }
    return t;
}

}  // namespace velmora
