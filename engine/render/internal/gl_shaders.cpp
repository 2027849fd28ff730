#include "engine/render/internal/gl_shaders.h"

namespace velmora::gl {

namespace {

// The light: ambient plus one directional light on the surface's normal. Shared by both stages.
constexpr const char* kLighting = R"(
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;  // colour x intensity
uniform vec3 uAmbient;
vec3 Lighting(vec3 n) {
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
    return uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
}
)";

// World space here is the game's own (left-handed) frame: lighting only uses dot products, so it
// needs no conversion; only uViewProj carries the flip into OpenGL's clip space.
// vLitColor is the vertex colour already lit: the smooth surfaces lit only by diffuse light (the
// painted skins, clouds and models) change too little across a triangle for lighting each pixel to
// show, and lighting each vertex instead spares a software rasteriser that work on every pixel.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vLocalPos;
out vec3 vLocalNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLitColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLitColor = vec4(aColor.rgb * Lighting(vNormal), aColor.a);
    vLocalPos = aPos;
    vLocalNormal = aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kFragmentHeader = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vLocalPos;
in vec3 vLocalNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLitColor;
uniform vec3 uCameraPos;
uniform float uTransparent;
out vec4 oColor;
)";

constexpr const char* kStandard = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
void main() {
    vec4 base = texture(_MainTex, vUv) * _Color * vLitColor;
    oColor = vec4(base.rgb + _EmissionColor.rgb, uTransparent > 0.5 ? base.a : 1.0);
}
)";

constexpr const char* kUnlit = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
    vec4 base = texture(_MainTex, vUv) * _Color * vColor;
    oColor = vec4(base.rgb, 1.0);
}
)";

constexpr const char* kUnlitTransparent = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { oColor = texture(_MainTex, vUv) * _Color * vColor; }
)";

constexpr const char* kParticles = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _TintColor;
void main() { oColor = texture(_MainTex, vUv) * _Color * _TintColor * vColor; }
)";

// Painted planet skin: where the paint has opened it (alpha below the cutoff) it is cut away so the
// carved hull beneath shows; the main colour's alpha fades the whole surface while the planet heats.
constexpr const char* kPlanetSurface = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
void main() {
    vec4 t = texture(_MainTex, vUv);
    if (t.a < _Cutoff) discard;
    vec3 c = t.rgb * _Color.rgb * vLitColor.rgb + _EmissionColor.rgb;
    oColor = vec4(c, _Color.a);
}
)";

// The rock inside every crater. Its texture is projected along the three local axes (the hull has no
// uvs), and below _SliceRange from the planet's centre the rock glows like a molten core, hotter
// deeper in, with a soft rim _GlowEdge wide.
constexpr const char* kPlanetHull = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _GlowColor;
uniform float _SliceRange;
uniform float _GlowEdge;
uniform float _GlowIntensity;
uniform float _TriplanarScale;
void main() {
    vec3 ln = normalize(vLocalNormal + vec3(1e-5));
    vec3 w = pow(abs(ln), vec3(4.0));
    w /= (w.x + w.y + w.z);
    vec3 p = vLocalPos * _TriplanarScale;
    vec3 rock = texture(_MainTex, p.zy).rgb * w.x + texture(_MainTex, p.xz).rgb * w.y +
                texture(_MainTex, p.xy).rgb * w.z;
    vec3 lit = rock * _Color.rgb * vColor.rgb * Lighting(vNormal);
    float d = length(vLocalPos);
    float edge = max(_GlowEdge, 1e-3);
    float glow = 1.0 - smoothstep(_SliceRange - edge, _SliceRange, d);
    float depthIn = clamp((_SliceRange - edge - d) / 2.0, 0.0, 1.0);
    vec3 hot = mix(_GlowColor.rgb, vec3(1.0, 0.8, 0.35), depthIn * 0.6) * _GlowIntensity;
    oColor = vec4(mix(lit, hot, glow), 1.0);
}
)";

// Additive rim light: bright where the surface turns away from the viewer.
constexpr const char* kShield = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform float _RimPower;
uniform float _RimIntensity;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorldPos);
    float rim = pow(1.0 - clamp(abs(dot(n, v)), 0.0, 1.0), _RimPower) * _RimIntensity;
    vec3 c = texture(_MainTex, vUv).rgb * _Color.rgb * _TintColor.rgb * _TintColor.a * rim;
    oColor = vec4(c, 1.0);
}
)";

constexpr const char* kLine = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { oColor = texture(_MainTex, vUv) * _Color * vColor; }
)";

// The sky is a unit sphere around the eye, drawn with the camera's rotation only and pushed to the
// far plane. Its uvs come from the sphere primitive, which follows the mapping the painters use:
// u = 0.5 + atan2(d.x, d.z) / 2pi, v = acos(d.y) / pi, v = 0 the image's top row. Looking the
// direction up per pixel would be exact but costs a software rasteriser several milliseconds a frame.
constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;  // projection x rotation-only view
uniform float _Rotation;  // degrees about the world's up axis
out vec2 vUv;
void main() {
    float r = radians(-_Rotation);
    vec3 p = vec3(cos(r) * aPos.x - sin(r) * aPos.z, aPos.y, sin(r) * aPos.x + cos(r) * aPos.z);
    vUv = aUv;
    gl_Position = (uViewProj * vec4(p, 1.0)).xyww;
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Exposure;
out vec4 oColor;
void main() { oColor = vec4(texture(_MainTex, vUv).rgb * _Color.rgb * _Exposure, 1.0); }
)";

constexpr const char* kDynamicVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kDynamicFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

// aNormal.xy carries the position inside the quad (0..1, y up) for the fill clipping.
constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aNormal.xy;
    gl_Position = uScreen * vec4(aPos.xy, 0.0, 1.0);
}
)";

// Most screen items have no fill: their shader keeps to a texture fetch and a multiply, with no
// discard and no branch, since a software rasteriser runs it for every pixel of every quad.
constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

constexpr const char* kOverlayFillFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform int uFillMode;  // 1 horizontal, 2 vertical, 3 radial from the top, clockwise
uniform float uFillAmount;
out vec4 oColor;
void main() {
    if (uFillMode == 1 && vLocal.x > uFillAmount) discard;
    if (uFillMode == 2 && vLocal.y > uFillAmount) discard;
    if (uFillMode == 3) {
        vec2 c = vLocal - vec2(0.5);
        float a = atan(c.x, c.y) / 6.28318530718;
        if (a < 0.0) a += 1.0;
        if (a > uFillAmount) discard;
    }
    oColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

ShaderSource MaterialShaderSource(std::string_view name) {
    const char* body = nullptr;
    if (name == "Standard")
        body = kStandard;
    else if (name == "Unlit")
        body = kUnlit;
    else if (name == "Unlit/Transparent")
        body = kUnlitTransparent;
    else if (name == "Particles/Additive" || name == "Particles/Alpha")
        body = kParticles;
    else if (name == "Planet/Surface")
        body = kPlanetSurface;
    else if (name == "Planet/Hull")
        body = kPlanetHull;
    else if (name == "Shield")
        body = kShield;
    else if (name == "Line")
        body = kLine;
    if (!body) return {};
    const std::string version = "#version 330 core\n";
    return {version + kLighting + kMeshVertex, version + kLighting + kFragmentHeader + body};
}

ShaderSource SkyShaderSource() {
    return {kSkyVertex, kSkyFragment};
}
ShaderSource DynamicShaderSource() {
    return {kDynamicVertex, kDynamicFragment};
}
ShaderSource OverlayShaderSource() {
    return {kOverlayVertex, kOverlayFragment};
}
ShaderSource OverlayFillShaderSource() {
    return {kOverlayVertex, kOverlayFillFragment};
}

}  // namespace velmora::gl
