#pragma once
// A material: one of the built-in shaders plus named properties. Materials live in the renderer and
// are reached by MaterialId; a renderer that needs its own copy (a fading surface, a tinted shield)
// clones the shared one and from then on changes only its copy.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/render_types.h"

namespace velmora {

// Property names every shader understands.
inline constexpr std::string_view kMainColor = "_Color";
inline constexpr std::string_view kMainTexture = "_MainTex";

struct MaterialDesc {
    std::string shader = "Standard";
    // Standard only: blend by alpha (main colour x texture) and draw with the transparent queue.
    bool transparent = false;
};

// The properties of one material. Unset properties read as the shader's defaults.
struct MaterialData {
    std::string shader;
    bool transparent = false;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, RenderColor>> colors;
    std::vector<std::pair<std::string, TextureId>> textures;

    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, RenderColor value);
    void SetTexture(std::string_view name, TextureId value);
    [[nodiscard]] const float* FindFloat(std::string_view name) const;
    [[nodiscard]] const RenderColor* FindColor(std::string_view name) const;
    [[nodiscard]] const TextureId* FindTexture(std::string_view name) const;
};

// The order in which the parts of the scene are drawn.
enum class RenderQueue { Opaque, Transparent, Additive };

struct BuiltinShader {
    std::string_view name;
    RenderQueue queue = RenderQueue::Opaque;
    std::vector<std::pair<std::string_view, float>> defaultFloats;
    std::vector<std::pair<std::string_view, RenderColor>> defaultColors;
};

// "Standard", "Unlit", "Unlit/Transparent", "Particles/Additive", "Particles/Alpha", "Sky",
// "Planet/Surface", "Planet/Hull", "Shield", "Line".
[[nodiscard]] const std::vector<BuiltinShader>& BuiltinShaders();
[[nodiscard]] const BuiltinShader* FindBuiltinShader(std::string_view name);

// The queue a material draws in now. A planet surface whose main colour is fading joins the
// transparent queue so the hull beneath shows through it.
[[nodiscard]] RenderQueue QueueOf(const MaterialData& material);
// The property's value, or the shader's default, or the fallback when the shader has none.
[[nodiscard]] float FloatOf(const MaterialData& material, std::string_view name, float fallback = 0.0f);
[[nodiscard]] RenderColor ColorOf(const MaterialData& material, std::string_view name,
                                  RenderColor fallback = RenderColor(1.0f));

}  // namespace velmora
