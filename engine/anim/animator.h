#pragma once
// The animator: plays an object's animation clips as named states. Each layer has one current state
// and its time; every frame the animator moves that time on (game time, or real time when asked),
// applies the clip's curves to the parts they name, and raises the clip's events it went past.
//
//  - Play(state, layer, normalizedTime) starts the state on the layer at that share of its clip,
//    even when it is the current state already (Play("open", 0, 0) always starts "open" over).
//  - Play(state) switches the state's own layer to it from its start, unless it is the current
//    state there, in which case it keeps running undisturbed.
//  - Every time the object is shown, each layer starts its default state from the beginning.
//  - An event calls OnAnimationEvent(function) on every other component of the animator's own
//    object; behaviours answer the names of the methods they offer. A clip that is not looping
//    stops at its end and stays there, and raises an event at its very end once.
//  - A state started during a frame advances from the next frame on, so its time is always a
//    whole number of frames.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"

namespace velmora {

struct AnimatorState {
    std::string name;
    int layer = 0;
    float speed = 1.0f;  // clip seconds per second
    AnimationClip clip;
};

template <>
struct FieldTraits<AnimatorState> {
    static void FromJson(AnimatorState& out, const Json& v, const FieldContext& c);
    static void ToJson(const AnimatorState& s, Json& out);
};

class Animator : public Component {
    VELMORA_COMPONENT(Animator, Component)
  public:
    // Play's time argument that means "start it unless it is already playing".
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    std::vector<AnimatorState> states;
    // The state layer 0 starts in when the object is shown; other layers start in their first state.
    std::string defaultState;
    bool unscaledTime = false;  // keeps playing while the game is paused

    static void Fields(FieldList<Animator>& f) {
        f.Add("states", &Animator::states)
            .Add("defaultState", &Animator::defaultState)
            .Add("unscaledTime", &Animator::unscaledTime);
    }

    Animator() = default;
    // Copies the states only; a copy binds its own parts.
    Animator(const Animator& o)
        : Component(o), states(o.states), defaultState(o.defaultState), unscaledTime(o.unscaledTime) {}

    // Layer -1: the state's own layer.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);

    [[nodiscard]] bool HasState(std::string_view state) const { return IndexOf(state) >= 0; }
    // The current state of a layer ("" before the object was first shown).
    [[nodiscard]] std::string_view CurrentState(int layer = 0) const;
    // The current state's time as a share of its clip (it passes 1 for looping clips).
    [[nodiscard]] float NormalizedTime(int layer = 0) const;
    [[nodiscard]] int layerCount() const { return static_cast<int>(layers_.size()); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    struct Layer {
        int state = -1;
        float time = 0.0f;        // seconds into the clip
        float elapsed = 0.0f;     // seconds since it started, loops included
        float eventsFrom = 0.0f;  // the clip time from which the next events are raised
        bool finished = false;    // a clip that does not loop has reached its end
        std::int64_t startedFrame = -1;
        std::uint32_t plays = 0;  // bumped by every Play, so an event handler's Play is noticed
    };
    // A part a clip drives, found by path once per object; its Euler angles are kept here because
    // reading them back from a rotation would not give the authored angles.
    struct Part {
        ObjectRef object;
        Vector3 euler{0.0f};
    };

    [[nodiscard]] int IndexOf(std::string_view state) const;
    void Begin(int layer, int state, float normalizedTime);
    // Moves a layer's time on by `step` clip seconds: the pose, then the events passed.
    void Advance(int layer, float step);
    void Apply(const Layer& layer);
    // Raises the events of the layer's clip in [from, to), or [from, to] when `toEnd`; false when a
    // handler started another state or hid the object, which ends this frame's work on the layer.
    bool RaiseEvents(int layer, float from, float to, bool toEnd);
    Part* PartAt(const std::string& path);
    // The UI component a track drives on a part; reports a missing one once.
    template <class T>
    T* UIPart(GameObject& object, const AnimationTrack& track);

    std::vector<Layer> layers_;
    std::map<std::string, Part> parts_;
    std::vector<std::string> reportedMissing_;
};

}  // namespace velmora
