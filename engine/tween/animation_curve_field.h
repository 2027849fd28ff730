/*
 * Reads and writes an AnimationCurve as JSON through a FieldTraits specialisation defined wholly
 * in the header. FromJson checks the shape of each key, converts its numbers with ReadNumber and
 * builds the curve from the collected list. ToJson walks the sorted keys and emits objects with
 * all four members, using WriteNumber for the tangents so that infinite slopes survive the round
 * trip.
 */
#pragma once
// Authored curves in data files. A curve is an array of keys, each either an object
//     {"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}   (tangents default to 0)
// or a short array [time, value] / [time, value, inTangent, outTangent]. Tangents may be the string
// "inf" for a stepped curve.
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/fields.h"
#include "engine/tween/animation_curve.h"

namespace velmora {

namespace animation_curve_detail {
// Inline, so that several source files can include this header without clashing definitions.
inline float ReadNumber(const Json& v, const FieldContext& c, const char* what) {
    if (v.is_number()) {
        float f = 0;
        // Going through the float traits gives curve numbers the same checks as a plain float
        // field.
        FieldTraits<float>::FromJson(f, v, c);
        return f;
    }
    if (v.is_string() && (v.get<std::string>() == "inf" || v.get<std::string>() == "-inf"))
        return v.get<std::string>() == "inf" ? std::numeric_limits<float>::infinity()
                                             : -std::numeric_limits<float>::infinity();
    // Reached for other strings and other JSON types; nothing is returned after it, so Fail must
    // not come back.
    c.Fail(std::string("a curve key's ") + what + " must be a number");
}
// Infinity cannot be written as a JSON number, hence the two strings; finite slopes stay numbers.
inline Json WriteNumber(float v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}
}  // namespace animation_curve_detail

template <>
struct FieldTraits<AnimationCurve> {
    static void FromJson(AnimationCurve& out, const Json& v, const FieldContext& c) {
        using animation_curve_detail::ReadNumber;
        if (!v.is_array()) c.Fail("a curve is an array of keys");
        std::vector<Keyframe> keys;
        for (const Json& k : v) {
            Keyframe key;
            if (k.is_object()) {
                // k is const, and operator[] on a const nlohmann object must not be given a
                // missing key, so presence is checked first.
                if (!k.contains("time") || !k.contains("value"))
                    c.Fail("a curve key needs \"time\" and \"value\"");
                key.time = ReadNumber(k["time"], c, "time");
                key.value = ReadNumber(k["value"], c, "value");
                if (k.contains("inTangent")) key.inTangent = ReadNumber(k["inTangent"], c, "inTangent");
                if (k.contains("outTangent")) key.outTangent = ReadNumber(k["outTangent"], c, "outTangent");
            } else if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
                key.time = ReadNumber(k[0], c, "time");
                key.value = ReadNumber(k[1], c, "value");
                // [0, 1] leaves both tangents at 0, while [0, 1, 0, 2] also sets outTangent to 2.
                if (k.size() == 4) {
                    key.inTangent = ReadNumber(k[2], c, "inTangent");
                    key.outTangent = ReadNumber(k[3], c, "outTangent");
                }
            } else {
                c.Fail("a curve key is an object or an array of 2 or 4 numbers");
            }
            keys.push_back(key);
        }
        // The keys may be listed in any time order, since the constructor sorts them.
        out = AnimationCurve(std::move(keys));
    }
    static Json ToJson(const AnimationCurve& curve) {
        using animation_curve_detail::WriteNumber;
        Json a = Json::array();
        // nlohmann turns a braced list of pairs that each start with a string into an object, so
        // each key becomes one object in the array.
        for (const Keyframe& k : curve.keys())
            a.push_back({{"time", k.time},
                         {"value", k.value},
                         {"inTangent", WriteNumber(k.inTangent)},
                         {"outTangent", WriteNumber(k.outTangent)}});
        return a;
    }
};

}  // namespace velmora
