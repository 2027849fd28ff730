#pragma once
// GLSL sources of the built-in shaders (OpenGL 3.3 core). Material properties are uniforms of the
// same name ("_Color", "_MainTex", "_SliceRange", ...), found by the renderer when it links a program.
#include <string>
#include <string_view>

namespace velmora::gl {

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

// A built-in material shader by name; empty sources for an unknown name.
[[nodiscard]] ShaderSource MaterialShaderSource(std::string_view name);
// The sky: an equirectangular texture on a sphere around the eye, behind everything.
[[nodiscard]] ShaderSource SkyShaderSource();
// RenderCamera-facing ribbons and billboards built on the CPU each frame: texture x vertex colour.
[[nodiscard]] ShaderSource DynamicShaderSource();
// Screen-space quads and text, in pixels, without a fill.
[[nodiscard]] ShaderSource OverlayShaderSource();
// Screen items with a fill (horizontal, vertical or radial), which cuts away the unfilled part.
[[nodiscard]] ShaderSource OverlayFillShaderSource();

}  // namespace velmora::gl
