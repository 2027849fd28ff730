#pragma once
// Authored curves in data files. A curve is an array of keys, each either an object
//     {"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}   (tangents default to 0)
// or a short array [time, value] / [time, value, inTangent, outTangent]. Tangents may be the string
// "inf" for a stepped curve.
#include "engine/core/fields.h"
#include "engine/tween/animation_curve.h"

namespace velmora {

template <>
struct FieldTraits<AnimationCurve> {
    static void FromJson(AnimationCurve& out, const Json& v, const FieldContext& c);
    static void ToJson(const AnimationCurve& curve, Json& out);
};

}  // namespace velmora
