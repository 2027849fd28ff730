/*
 * Converts an AnimationCurve to and from JSON. FromJson accepts object keys and short array keys,
 * passes their numbers through ReadNumber and hands the finished list to the AnimationCurve
 * constructor, which sorts it. ToJson writes the object form, so a curve read from short arrays
 * goes back out as objects.
 */
#include "engine/tween/animation_curve_field.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace velmora {

namespace {
// Takes a JSON number or one of the strings "inf" and "-inf"; `what` names the member in the error
// text.
float ReadNumber(const Json& v, const FieldContext& c, const char* what) {
    if (v.is_number()) {
        float f = 0;
        FieldTraits<float>::FromJson(f, v, c);  // refuses a number beyond float's range
        return f;
    }
    if (v.is_string() && (v.get<std::string>() == "inf" || v.get<std::string>() == "-inf"))
        return v.get<std::string>() == "inf" ? std::numeric_limits<float>::infinity()
                                             : -std::numeric_limits<float>::infinity();
    // No return follows, so this relies on Fail not coming back.
    c.Fail(std::string("a curve key's ") + what + " must be a number");
}
// JSON has no literal for infinity, so an infinite slope goes out as a string that ReadNumber
// accepts.
Json WriteNumber(float v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}
}  // namespace

void FieldTraits<AnimationCurve>::FromJson(AnimationCurve& out, const Json& v, const FieldContext& c) {
    if (!v.is_array()) c.Fail("a curve is an array of keys");
    std::vector<Keyframe> keys;
    for (const Json& k : v) {
        // Tangents missing from the data stay at Keyframe's default of 0.
        Keyframe key;
        if (k.is_object()) {
            if (!k.contains("time") || !k.contains("value"))
                c.Fail("a curve key needs \"time\" and \"value\"");
            key.time = ReadNumber(k["time"], c, "time");
            key.value = ReadNumber(k["value"], c, "value");
            if (k.contains("inTangent")) key.inTangent = ReadNumber(k["inTangent"], c, "inTangent");
            if (k.contains("outTangent")) key.outTangent = ReadNumber(k["outTangent"], c, "outTangent");
        } else if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            key.time = ReadNumber(k[0], c, "time");
            key.value = ReadNumber(k[1], c, "value");
            if (k.size() == 4) {
                key.inTangent = ReadNumber(k[2], c, "inTangent");
                key.outTangent = ReadNumber(k[3], c, "outTangent");
            }
        } else {
            c.Fail("a curve key is an object or an array of 2 or 4 numbers");
        }
        keys.push_back(key);
    }
    // Assigned only after the last key has been read, so a key that fails leaves `out` as it was.
    out = AnimationCurve(std::move(keys));
}

void FieldTraits<AnimationCurve>::ToJson(const AnimationCurve& curve, Json& out) {
    Json a = Json::array();
    for (const Keyframe& k : curve.keys())
        a.push_back({{"time", k.time},
                     {"value", k.value},
                     {"inTangent", WriteNumber(k.inTangent)},
                     {"outTangent", WriteNumber(k.outTangent)}});
    out = std::move(a);
}

}  // namespace velmora
