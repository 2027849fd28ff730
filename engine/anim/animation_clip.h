#pragma once
// One animation clip: curves that drive properties of parts of an object over the clip's time, and
// the events it raises on the way. A clip is plain data; the animator binds it to objects.
//
// Properties a curve may drive (on the object its path names):
//   position.x|y|z   local position          rotation.x|y|z   local Euler angles, degrees
//   scale.x|y|z      local scale             active           shown while the value is above 0.5
//   material.<name>            a float of the object's mesh material (its own copy)
//   material.<name>.r|g|b|a    one channel of a colour of that material
// and on UI elements:
//   alpha            the object's CanvasGroup alpha (fades the element and everything under it)
//   blocksRaycasts   whether its CanvasGroup takes the pointer (while the value is above 0.5)
//   anchoredPosition.x|y   its RectTransform's anchored position, reference units
//   sizeDelta.x|y          its RectTransform's size delta
// A UI property of an object without the component it drives is reported once and left alone.
// Keys are written in time order; a bare [time, value] key runs in a straight line to its neighbours,
// a key with tangents ([time, value, in, out], or an object) keeps them ("inf" steps).
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/tween/animation_curve.h"

namespace velmora {

enum class AnimatedProperty {
    Position,
    Rotation,
    Scale,
    Active,
    MaterialFloat,
    MaterialColor,
    Alpha,
    BlocksRaycasts,
    AnchoredPosition,
    SizeDelta
};

struct AnimationTrack {
    std::string path;      // the part, relative to the animator's object ("" for the object itself)
    std::string property;  // as written in the data
    AnimationCurve curve;
    // Parsed from property.
    AnimatedProperty kind = AnimatedProperty::Position;
    int channel = 0;           // x/y/z or r/g/b/a
    std::string materialProp;  // for the material kinds
};

// Parses a property name into the track's kind, channel and material property. False when the name
// is not one of the forms above.
[[nodiscard]] bool ParseAnimatedProperty(const std::string& property, AnimationTrack& track);

struct AnimationEvent {
    float time = 0.0f;
    std::string function;  // the method called on the behaviours of the animator's object
};

struct AnimationClip {
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> curves;
    std::vector<AnimationEvent> events;  // kept sorted by time
};

template <>
struct FieldTraits<AnimationClip> {
    static void FromJson(AnimationClip& out, const Json& v, const FieldContext& c);
    static void ToJson(const AnimationClip& clip, Json& out);
};

}  // namespace velmora
