/*
 * Stores material properties as short name-value lists and resolves them against a fixed table of
 * built-in shaders. A lookup tries the material's own value first, then its shader's default, then
 * the caller's fallback. QueueOf uses the same lookups, so changing a property can move a material
 * to another draw queue without any further call.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace velmora {

namespace {

// Overwrites an existing entry or appends a new one, so a name appears at most once when lists are
// filled through the setters. Names are not checked against the shader. Appending may reallocate
// the list, which invalidates pointers returned earlier by the Find methods.
template <class T>
void SetIn(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    for (auto& [key, v] : list) {
        if (key == name) {
            v = value;
            return;
        }
    }
    list.emplace_back(std::string(name), value);
}

template <class T>
const T* FindIn(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [key, v] : list)
        if (key == name) return &v;
    return nullptr;
}

// Same search as FindIn, for the shader table, whose keys are views of string literals and so own
// no memory.
template <class T>
const T* FindDefault(const std::vector<std::pair<std::string_view, T>>& list, std::string_view name) {
    for (const auto& [key, v] : list)
        if (key == name) return &v;
    return nullptr;
}

const RenderColor kWhite{1.0f};
const RenderColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void MaterialData::SetFloat(std::string_view name, float value) {
    SetIn(floats, name, value);
}
void MaterialData::SetColor(std::string_view name, RenderColor value) {
    SetIn(colors, name, value);
}
void MaterialData::SetTexture(std::string_view name, TextureId value) {
    SetIn(textures, name, value);
}
// Null means the property was never set on this material; shader defaults are not consulted here,
// but in FloatOf and ColorOf.
const float* MaterialData::FindFloat(std::string_view name) const {
    return FindIn(floats, name);
}
const RenderColor* MaterialData::FindColor(std::string_view name) const {
    return FindIn(colors, name);
}
const TextureId* MaterialData::FindTexture(std::string_view name) const {
    return FindIn(textures, name);
}

const std::vector<BuiltinShader>& BuiltinShaders() {
    // Built once, on the first call, and never changed afterwards, so pointers from
    // FindBuiltinShader stay valid while the program runs.
    static const std::vector<BuiltinShader> shaders = {
        {"Standard", RenderQueue::Opaque, {}, {{"_Color", kWhite}, {"_EmissionColor", kBlack}}},
        {"Unlit", RenderQueue::Opaque, {}, {{"_Color", kWhite}}},
        {"Unlit/Transparent", RenderQueue::Transparent, {}, {{"_Color", kWhite}}},
        {"Particles/Additive", RenderQueue::Additive, {}, {{"_Color", kWhite}, {"_TintColor", kWhite}}},
        {"Particles/Alpha", RenderQueue::Transparent, {}, {{"_Color", kWhite}, {"_TintColor", kWhite}}},
        {"Sky", RenderQueue::Opaque, {{"_Exposure", 1.0f}, {"_Rotation", 0.0f}}, {{"_Color", kWhite}}},
        {"Planet/Surface",
         RenderQueue::Opaque,
         {{"_Cutoff", 0.02f}},
         {{"_Color", kWhite}, {"_EmissionColor", kBlack}}},
        {"Planet/Hull",
         RenderQueue::Opaque,
         // _SliceRange 0 leaves the hull cold; _GlowEdge is the width of the soft rim of the glow;
         // _TriplanarScale is rock texture repeats per world unit.
         {{"_SliceRange", 0.0f}, {"_GlowEdge", 0.6f}, {"_GlowIntensity", 1.6f}, {"_TriplanarScale", 0.35f}},
         {{"_Color", kWhite}, {"_GlowColor", RenderColor(1.0f, 0.32f, 0.06f, 1.0f)}}},
        {"Shield",
         RenderQueue::Additive,
         {{"_RimPower", 2.5f}, {"_RimIntensity", 1.5f}},
         {{"_Color", kWhite}, {"_TintColor", RenderColor(0.3f, 0.7f, 1.0f, 1.0f)}}},
        {"Line", RenderQueue::Transparent, {{"_Additive", 0.0f}}, {{"_Color", kWhite}}},
    };
    return shaders;
}

const BuiltinShader* FindBuiltinShader(std::string_view name) {
    const auto& all = BuiltinShaders();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const BuiltinShader& s) { return s.name == name; });
    return it == all.end() ? nullptr : &*it;
}

// Starts from the shader's own queue and lets three shaders override it by their properties. The
// transparent flag counts for "Standard" alone. An unknown shader name falls back to Opaque.
RenderQueue QueueOf(const MaterialData& m) {
    const BuiltinShader* s = FindBuiltinShader(m.shader);
    if (!s) return RenderQueue::Opaque;
    if (m.shader == "Standard" && m.transparent) return RenderQueue::Transparent;
    // The threshold sits just under 1 so that rounding does not count as fading: alpha 0.9995
    // stays opaque, 0.99 turns transparent.
    if (m.shader == "Planet/Surface" && ColorOf(m, kMainColor).a < 0.999f) return RenderQueue::Transparent;
    // "Line" picks its blending by a float used as a switch; unset, it reads the default 0 and
    // keeps the Transparent queue.
    if (m.shader == "Line" && FloatOf(m, "_Additive") > 0.5f) return RenderQueue::Additive;
    return s->queue;
}

// With nothing set, "_GlowEdge" gives 0.6 on "Planet/Hull" but the fallback on "Standard", which
// has no such default. An unknown shader also ends at the fallback.
float FloatOf(const MaterialData& m, std::string_view name, float fallback) {
    if (const float* v = m.FindFloat(name)) return *v;
    if (const BuiltinShader* s = FindBuiltinShader(m.shader))
        if (const float* d = FindDefault(s->defaultFloats, name)) return *d;
    return fallback;
}

// Follows the same three steps as FloatOf. A colour set on the material replaces the default
// whole, alpha included; channels are not merged.
RenderColor ColorOf(const MaterialData& m, std::string_view name, RenderColor fallback) {
    if (const RenderColor* v = m.FindColor(name)) return *v;
    if (const BuiltinShader* s = FindBuiltinShader(m.shader))
        if (const RenderColor* d = FindDefault(s->defaultColors, name)) return *d;
    return fallback;
}

}  // namespace velmora
