/*
 * Turns frame time into poses and events for the states loaded from data. Begin, reached from
 * OnEnable and Play, sets a layer's clock and poses it at once; Update moves the clock on through
 * Advance, which poses and then raises the events passed. Both pose through Apply, which finds
 * objects by path in a cache that PartAt fills. Layers hold indices into the state list, so that
 * list must keep its order and size while states play. Event handlers may call Play or hide the
 * object in the middle of Advance, so the code after each event checks for that before touching
 * the layer.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace velmora {

namespace {
// Returns a reference so the caller can assign to the chosen channel; 3 and any other number
// select alpha.
float& Channel(Color& c, int channel) {
    switch (channel) {
        case 0:
            return c.r;
        case 1:
            return c.g;
        case 2:
            return c.b;
        default:
            return c.a;
    }
}
}  // namespace

void FieldTraits<AnimatorState>::FromJson(AnimatorState& out, const Json& v, const FieldContext& c) {
    // Both keys are tested first because operator[] on a const Json may not be used with a missing
    // key.
    if (!v.is_object() || !v.contains("name") || !v.contains("clip"))
        c.Fail("an animator state needs \"name\" and \"clip\"");
    // Starting from a fresh state gives absent keys their defaults, layer 0 and speed 1, whatever
    // the target held before.
    out = AnimatorState{};
    FieldTraits<std::string>::FromJson(out.name, v["name"], c);
    if (v.contains("layer")) FieldTraits<int>::FromJson(out.layer, v["layer"], c);
    if (out.layer < 0 || out.layer > 15) c.Fail("an animator layer is 0 to 15");
    if (v.contains("speed")) FieldTraits<float>::FromJson(out.speed, v["speed"], c);
    // The negated comparison also refuses NaN. Zero passes and holds the state at its current
    // time.
    if (!(out.speed >= 0.0f)) c.Fail("a state's speed must not be negative");
    FieldTraits<AnimationClip>::FromJson(out.clip, v["clip"], c);
}

void FieldTraits<AnimatorState>::ToJson(const AnimatorState& s, Json& out) {
    Json clip;
    FieldTraits<AnimationClip>::ToJson(s.clip, clip);
    out = {{"name", s.name}, {"layer", s.layer}, {"speed", s.speed}, {"clip", std::move(clip)}};
}

// With duplicate names the first state wins. Callers test for -1 before using the result as an
// index.
int Animator::IndexOf(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

std::string_view Animator::CurrentState(int layer) const {
    // The returned view points into the state's own name, so it is good only while the state list
    // is unchanged.
    if (layer < 0 || layer >= layerCount() || layers_[static_cast<std::size_t>(layer)].state < 0) return {};
    return states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(layer)].state)].name;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.state < 0) return 0.0f;
    const AnimationClip& clip = states[static_cast<std::size_t>(l.state)].clip;
    // A looping 2 second clip that has run for 5 seconds gives 2.5; one that does not loop stops
    // at 1 because its time is capped at the length.
    return (clip.loop ? l.elapsed : l.time) / clip.length;
}

// Sizes the layers by the highest layer number in use, with at least one. States on layers 0 and 2
// make three layers; layer 1 keeps state -1 and is passed over by Update.
void Animator::Awake() {
    int count = 1;
    for (const AnimatorState& s : states) count = std::max(count, s.layer + 1);
    layers_.assign(static_cast<std::size_t>(count), Layer{});
    if (!defaultState.empty() && !HasState(defaultState))
        world()->log().Write("Animator on \"" + gameObject()->name() + "\": no state \"" + defaultState +
                             "\" to start in");
}

void Animator::OnEnable() {
    for (int layer = 0; layer < layerCount(); ++layer) {
        int state = -1;
        if (layer == 0 && !defaultState.empty()) state = IndexOf(defaultState);
        // Runs only while no state is chosen, so layer 0 falls back to its first state when the
        // default is empty or unknown. A layer without states is not started.
        for (std::size_t i = 0; state < 0 && i < states.size(); ++i)
            if (states[i].layer == layer) state = static_cast<int>(i);
        if (state >= 0) Begin(layer, state, 0.0f);
    }
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int index = IndexOf(state);
    if (index < 0) {
        world()->log().Write("Animator on \"" + gameObject()->name() + "\": no state \"" +
                             std::string(state) + "\"");
        return;
    }
    int own = states[static_cast<std::size_t>(index)].layer;
    if (layer < 0) layer = own;
    if (layer != own) {
        world()->log().Write("Animator on \"" + gameObject()->name() + "\": state \"" + std::string(state) +
                             "\" is not on layer " + std::to_string(layer));
        return;
    }
    if (layers_.empty()) Awake();  // played before the object was ever shown
    // Comparing with == is exact here because the marker is negative infinity. A clip that stopped
    // at its end is still the current state, so a Play without a time leaves it there; an explicit
    // time restarts it.
    if (normalizedTime == kKeepTime) {
        if (layers_[static_cast<std::size_t>(layer)].state == index) return;
        normalizedTime = 0.0f;
    }
    Begin(layer, index, normalizedTime);
}

// For a looping 2 second clip, a normalized time of 1.25 gives a clip time of 0.5 and 2.5 elapsed
// seconds, so NormalizedTime still answers 1.25. Without looping the clip time is held at 2.
void Animator::Begin(int layer, int state, float normalizedTime) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const AnimationClip& clip = states[static_cast<std::size_t>(state)].clip;
    float t = normalizedTime * clip.length;
    if (clip.loop)
        t = std::fmod(std::max(t, 0.0f), clip.length);
    else
        t = std::clamp(t, 0.0f, clip.length);
    l.state = state;
    l.time = t;
    l.elapsed = std::max(normalizedTime, 0.0f) * clip.length;
    // Events before the starting point are skipped, while one exactly at it is raised by the first
    // Advance.
    l.eventsFrom = t;
    l.finished = false;
    l.startedFrame = world() ? world()->time().frameCount : -1;
    // A count is needed because restarting the same state leaves the index unchanged, and
    // RaiseEvents must notice that too.
    ++l.plays;
    // Posing now shows the new state in this frame, since Update skips a layer started in the
    // current frame.
    Apply(l);
}

void Animator::Update() {
    float dt = unscaledTime ? world()->time().unscaledDeltaTime : world()->time().deltaTime;
    std::int64_t frame = world()->time().frameCount;
    // Layers run in rising order, so when two of them drive the same property in one frame the
    // higher layer's value lands last.
    for (int li = 0; li < layerCount(); ++li) {
        Layer& l = layers_[static_cast<std::size_t>(li)];
        if (l.state < 0 || l.startedFrame == frame || l.finished) continue;
        Advance(li, dt * states[static_cast<std::size_t>(l.state)].speed);
        // A handler or an "active" curve may have switched this animator off, and the remaining
        // layers must then stay where they are.
        if (!isActiveAndEnabled()) return;
    }
}

void Animator::Advance(int li, float step) {
    Layer& l = layers_[static_cast<std::size_t>(li)];
    const AnimationClip& clip = states[static_cast<std::size_t>(l.state)].clip;
    l.elapsed += step;
    float to = l.time + step;
    if (clip.loop) {
        // Every loop the time went through raises its events in turn.
        while (to >= clip.length) {
            // With length 1, time 0.9 and step 1.3 the target is 2.2: this raises [0.9, 1), then
            // [0, 1), and leaves 0.2 for the code below. On false the layer may belong to a new
            // state, so its time must not be overwritten.
            if (!RaiseEvents(li, l.eventsFrom, clip.length, false)) return;
            to -= clip.length;
            l.eventsFrom = 0.0f;
        }
        l.time = to;
        Apply(l);
        // The pose is set before these events, so handlers see the object as it is at the new
        // time. The start of the next range moves only on true, or it would replace the value
        // Begin set for a newly started state.
        if (RaiseEvents(li, l.eventsFrom, to, false)) l.eventsFrom = to;
        return;
    }
    bool end = to >= clip.length;
    l.time = std::min(to, clip.length);
    // Set before the events are raised, because a handler's Play clears it through Begin and a
    // later write would stop the new state.
    l.finished = end;
    Apply(l);
    // Passing the end flag includes an event exactly at the clip's length; it cannot come twice
    // because Update skips finished layers.
    if (RaiseEvents(li, l.eventsFrom, l.time, end)) l.eventsFrom = l.time;
}

bool Animator::RaiseEvents(int layer, float from, float to, bool toEnd) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    std::uint32_t plays = l.plays;
    // Copies: a handler may start another state, whose clip then owns the layer.
    std::vector<AnimationEvent> events = states[static_cast<std::size_t>(l.state)].clip.events;
    for (const AnimationEvent& e : events) {
        // The upper bound is left out so that adjoining ranges share no event: one at 1.0 is
        // skipped by [0.5, 1.0) and raised by the range starting at 1.0.
        if (e.time < from || e.time > to || (e.time == to && !toEnd)) continue;
        bool answered = false;
        // Collected before any call, so a handler that adds a component does not disturb the loop
        // over the object's components.
        std::vector<Component*> receivers;
        for (const auto& c : gameObject()->components())
            if (c.get() != this) receivers.push_back(c.get());
        // The call stands left of the ||, so every receiver gets the event even after another has
        // answered.
        for (Component* c : receivers) answered = c->OnAnimationEvent(e.function) || answered;
        if (!answered && std::find(reportedMissing_.begin(), reportedMissing_.end(), e.function) ==
                             reportedMissing_.end()) {
            reportedMissing_.push_back(e.function);
            world()->log().Write("Animator on \"" + gameObject()->name() +
                                 "\": nothing answers the event \"" + e.function + "\"");
        }
        if (l.plays != plays || !isActiveAndEnabled()) return false;
    }
    return true;
}

Animator::Part* Animator::PartAt(const std::string& path) {
    if (auto it = parts_.find(path); it != parts_.end()) {
        // An entry whose object no longer resolves is dropped and its path searched again, which
        // picks up a replacement of the same name.
        if (it->second.object.Get()) return &it->second;
        parts_.erase(it);
    }
    Transform* t = transform();
    std::size_t at = 0;
    // "arm/hand" looks for "arm" under the animator's object, then "hand" under that. An empty
    // path skips the loop and gives the object itself.
    while (t && at < path.size()) {
        std::size_t slash = path.find('/', at);
        std::string_view name(path.data() + at, (slash == std::string::npos ? path.size() : slash) - at);
        t = t->Find(name);
        at = slash == std::string::npos ? path.size() : slash + 1;
    }
    if (!t) {
        if (std::find(reportedMissing_.begin(), reportedMissing_.end(), path) == reportedMissing_.end()) {
            reportedMissing_.push_back(path);
            world()->log().Write("Animator on \"" + gameObject()->name() + "\": no part \"" + path + "\"");
        }
        return nullptr;
    }
    // Map entries keep their address when others are added, which lets Apply hold Part pointers
    // while it binds further paths.
    Part& p = parts_[path];
    p.object = ObjectRef(t->gameObject());
    // Axes without a curve keep the angle they had when the part was bound.
    p.euler = t->localEulerAngles();
    return &p;
}

template <class T>
T* Animator::UIPart(GameObject& object, const AnimationTrack& track) {
    if (T* c = object.GetComponent<T>()) return c;
    // The key joins path and property, so two properties of one part are each reported once.
    const std::string key = track.path + ":" + track.property;
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), key) == reportedMissing_.end()) {
        reportedMissing_.push_back(key);
        world()->log().Write("Animator on \"" + gameObject()->name() + "\": \"" + track.property +
                             "\" of \"" + track.path + "\" needs a " + T::StaticType().name);
    }
    return nullptr;
}

void Animator::Apply(const Layer& layer) {
    const AnimationClip& clip = states[static_cast<std::size_t>(layer.state)].clip;
    // Rotated parts are gathered so that curves on x, y and z end in one write per part, after all
    // the channels are in.
    std::vector<Part*> turned;
    for (const AnimationTrack& track : clip.curves) {
        Part* part = PartAt(track.path);
        GameObject* object = part ? part->object.Get() : nullptr;
        if (!object) continue;
        float v = track.curve.Evaluate(layer.time);
        Transform& t = object->transform();
        switch (track.kind) {
            case AnimatedProperty::Position: {
                Vector3 p = t.localPosition();
                // Only one axis is replaced; the others keep what earlier tracks or other code
                // gave them.
                p[track.channel] = v;
                t.SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::Scale: {
                Vector3 s = t.localScale();
                s[track.channel] = v;
                t.SetLocalScale(s);
                break;
            }
            case AnimatedProperty::Rotation:
                part->euler[track.channel] = v;
                if (std::find(turned.begin(), turned.end(), part) == turned.end()) turned.push_back(part);
                break;
            case AnimatedProperty::Active:
                // Called only on a change, since this runs every frame. Exactly 0.5 counts as
                // hidden.
                if (object->activeSelf() != (v > 0.5f)) object->SetActive(v > 0.5f);
                break;
            case AnimatedProperty::MaterialFloat:
                if (auto* r = object->GetComponent<MeshRenderer>())
                    if (Material* m = r->material()) m->SetFloat(track.materialProp, v);
                break;
            case AnimatedProperty::MaterialColor:
                if (auto* r = object->GetComponent<MeshRenderer>())
                    if (Material* m = r->material()) {
                        // The colour is read back for each track, so a green curve keeps the red
                        // that the track before it wrote.
                        Color c = m->GetColor(track.materialProp);
                        Channel(c, track.channel) = v;
                        m->SetColor(track.materialProp, c);
                    }
                break;
            case AnimatedProperty::Alpha:
                if (auto* g = UIPart<CanvasGroup>(*object, track)) g->alpha = v;
                break;
            case AnimatedProperty::BlocksRaycasts:
                if (auto* g = UIPart<CanvasGroup>(*object, track)) g->blocksRaycasts = v > 0.5f;
                break;
            case AnimatedProperty::AnchoredPosition:
                if (auto* r = UIPart<RectTransform>(*object, track)) r->anchoredPosition[track.channel] = v;
                break;
            case AnimatedProperty::SizeDelta:
                if (auto* r = UIPart<RectTransform>(*object, track)) r->sizeDelta[track.channel] = v;
                break;
        }
    }
    for (Part* part : turned)
        if (GameObject* o = part->object.Get()) o->transform().SetLocalEulerAngles(part->euler);
}

}  // namespace velmora
