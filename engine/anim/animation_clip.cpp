/*
 * Turns authored clip data into an AnimationClip and writes it back out. Reading a clip takes each
 * curve's property text, resolves it once into a kind plus a channel or material property name,
 * then parses the keys and straightens those given without tangents. Events are checked against
 * the clip's length, so the length is read before them, and they end up in time order. Writing
 * uses the stored property text, not the resolved kind.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/tween/animation_curve_field.h"

namespace velmora {

namespace {
// The position of the letter in `names` is the channel number: "y" in "xyz" gives 1, while "z" in
// "xy" gives -1. Longer or empty text also gives -1.
int Channel(std::string_view s, std::string_view names) {
    if (s.size() != 1) return -1;
    auto at = names.find(s[0]);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Both material kinds share one prefix; the parser tells them apart by whether a channel suffix
// follows the property name.
const char* KindPrefix(AnimatedProperty k) {
    switch (k) {
        case AnimatedProperty::Position:
            return "position";
        case AnimatedProperty::Rotation:
            return "rotation";
        case AnimatedProperty::Scale:
            return "scale";
        case AnimatedProperty::Active:
            return "active";
        case AnimatedProperty::MaterialFloat:
        case AnimatedProperty::MaterialColor:
            return "material";
        case AnimatedProperty::Alpha:
            return "alpha";
        case AnimatedProperty::BlocksRaycasts:
            return "blocksRaycasts";
        case AnimatedProperty::AnchoredPosition:
            return "anchoredPosition";
        case AnimatedProperty::SizeDelta:
            return "sizeDelta";
    }
    return "";
}
// Keys written as a bare [time, value] pair run in straight lines to their neighbours, the way a
// clip is usually authored; keys with tangents keep them.
AnimationCurve StraightWhereUnset(const AnimationCurve& curve, const Json& written) {
    std::vector<Keyframe> keys = curve.keys();
    std::vector<bool> bare;
    for (const Json& k : written) bare.push_back(k.is_array() && k.size() == 2);
    // Flags and keys are matched by index, so a differing count leaves the curve untouched.
    if (bare.size() != keys.size()) return curve;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!bare[i]) continue;
        auto slope = [&](std::size_t a, std::size_t b) {
            float dt = keys[b].time - keys[a].time;
            // Two keys at the same time would divide by zero; they get a flat tangent instead.
            return dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        // For keys [0, 0] and [0.6, -110] the slope is about -183.3: it becomes the first key's
        // out tangent and the second's in tangent. The outer ends have no neighbour and stay 0.
        keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
        keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : 0.0f;
    }
    return AnimationCurve(std::move(keys));
}
}  // namespace

// On false the track may already be partly written: "position.w" sets the kind and a channel of -1
// before failing. Use the track only after true.
bool ParseAnimatedProperty(const std::string& property, AnimationTrack& track) {
    for (AnimatedProperty k :
         {AnimatedProperty::Active, AnimatedProperty::Alpha, AnimatedProperty::BlocksRaycasts}) {
        if (property != KindPrefix(k)) continue;
        track.kind = k;
        return true;
    }
    auto dot = property.find('.');
    if (dot == std::string::npos) return false;
    // These views point into the caller's string, which can be `track.property` itself, so that
    // field must not be assigned in here.
    std::string_view head(property.data(), dot);
    std::string_view rest(property.data() + dot + 1, property.size() - dot - 1);
    for (AnimatedProperty k :
         {AnimatedProperty::Position, AnimatedProperty::Rotation, AnimatedProperty::Scale}) {
        if (head != KindPrefix(k)) continue;
        track.kind = k;
        track.channel = Channel(rest, "xyz");
        return track.channel >= 0;
    }
    for (AnimatedProperty k : {AnimatedProperty::AnchoredPosition, AnimatedProperty::SizeDelta}) {
        if (head != KindPrefix(k)) continue;
        track.kind = k;
        track.channel = Channel(rest, "xy");
        return track.channel >= 0;
    }
    if (head != "material" || rest.empty()) return false;
    // The last dot splits off the colour channel: "_EmissionColor.g" gives the property
    // "_EmissionColor" and channel 1. Without a dot the whole rest names a float.
    auto last = rest.rfind('.');
    if (last != std::string_view::npos) {
        int channel = Channel(rest.substr(last + 1), "rgba");
        if (channel < 0 || last == 0) return false;
        track.kind = AnimatedProperty::MaterialColor;
        track.channel = channel;
        track.materialProp = std::string(rest.substr(0, last));
        return true;
    }
    track.kind = AnimatedProperty::MaterialFloat;
    track.materialProp = std::string(rest);
    return true;
}

void FieldTraits<AnimationClip>::FromJson(AnimationClip& out, const Json& v, const FieldContext& c) {
    if (!v.is_object()) c.Fail("a clip is an object with \"length\", \"curves\" and \"events\"");
    // Starts from defaults, so keys absent from the JSON don't keep values from an earlier read.
    out = AnimationClip{};
    if (v.contains("length")) FieldTraits<float>::FromJson(out.length, v["length"], c);
    // Written as a negation so that NaN is rejected too.
    if (!(out.length > 0.0f)) c.Fail("a clip's length must be above 0");
    if (v.contains("loop")) FieldTraits<bool>::FromJson(out.loop, v["loop"], c);
    if (v.contains("curves")) {
        if (!v["curves"].is_array()) c.Fail("a clip's curves are an array");
        for (const Json& t : v["curves"]) {
            AnimationTrack track;
            if (!t.is_object() || !t.contains("property") || !t.contains("keys"))
                c.Fail("a curve needs \"property\" and \"keys\"");
            if (t.contains("path")) FieldTraits<std::string>::FromJson(track.path, t["path"], c);
            FieldTraits<std::string>::FromJson(track.property, t["property"], c);
            if (!ParseAnimatedProperty(track.property, track))
                c.Fail("no such animated property: \"" + track.property + "\"");
            FieldTraits<AnimationCurve>::FromJson(track.curve, t["keys"], c);
            if (track.curve.keys().empty()) c.Fail("a curve needs at least one key");
            // Needs the raw JSON as well, because the flags for bare pairs come from how each key
            // was written.
            track.curve = StraightWhereUnset(track.curve, t["keys"]);
            out.curves.push_back(std::move(track));
        }
    }
    if (v.contains("events")) {
        if (!v["events"].is_array()) c.Fail("a clip's events are an array");
        for (const Json& e : v["events"]) {
            AnimationEvent ev;
            if (!e.is_object() || !e.contains("time") || !e.contains("function"))
                c.Fail("an event needs \"time\" and \"function\"");
            FieldTraits<float>::FromJson(ev.time, e["time"], c);
            FieldTraits<std::string>::FromJson(ev.function, e["function"], c);
            // Both ends are allowed: in a clip of length 0.6, an event at 0.6 is accepted.
            if (ev.time < 0.0f || ev.time > out.length) c.Fail("an event's time must lie within the clip");
            out.events.push_back(std::move(ev));
        }
        // Stable, so events sharing a time keep their authored order.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
}

void FieldTraits<AnimationClip>::ToJson(const AnimationClip& clip, Json& out) {
    Json curves = Json::array();
    for (const AnimationTrack& t : clip.curves) {
        Json keys;
        FieldTraits<AnimationCurve>::ToJson(t.curve, keys);
        curves.push_back({{"path", t.path}, {"property", t.property}, {"keys", std::move(keys)}});
    }
    Json events = Json::array();
    for (const AnimationEvent& e : clip.events)
        events.push_back({{"time", e.time}, {"function", e.function}});
    out = {{"length", clip.length}, {"loop", clip.loop}, {"curves", curves}, {"events", events}};
}

}  // namespace velmora
