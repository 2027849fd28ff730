#pragma once
// The one sphere mapping shared by the painters, the texture generator and the renderer's sphere
// primitive. In the sphere's local frame (left-handed, +x right, +y up, +z forward), a unit direction d
// maps to
//     u = 0.5 + atan2(d.x, d.z) / (2 pi)      (u = 0.5 faces +z, the seam u = 0 | 1 is at -z)
//     v = acos(d.y) / pi                       (v = 0 is the north pole +y, v = 1 the south pole)
// Image row 0 (the top row, uploaded first) lies at v = 0, and texel (x, y) of a W x H image covers
// u in [x / W, (x + 1) / W) and v in [y / H, (y + 1) / H).
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace velmora {

inline constexpr float kSpherePi = 3.14159265358979323846f;
inline constexpr float kSphereTwoPi = 2.0f * kSpherePi;

// UV of a direction. The direction need not be unit length; a zero direction maps to the middle of
// the image rather than to NaN.
[[nodiscard]] inline glm::vec2 SphereUV(glm::vec3 dir) {
    const float len = glm::length(dir);
    if (!(len > 0.0f)) return {0.5f, 0.5f};
    const glm::vec3 d = dir / len;
    const float u = 0.5f + std::atan2(d.x, d.z) / kSphereTwoPi;
    const float v = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / kSpherePi;
    return {u, v};
}

// Unit direction of a UV; the inverse of SphereUV.
[[nodiscard]] inline glm::vec3 SphereDir(float u, float v) {
    const float phi = (u - 0.5f) * kSphereTwoPi;
    const float theta = v * kSpherePi;
    const float s = std::sin(theta);
    return {s * std::sin(phi), std::cos(theta), s * std::cos(phi)};
}

// UV of the centre of texel (x, y) in a width x height image.
[[nodiscard]] inline glm::vec2 TexelCentreUV(int x, int y, int width, int height) {
    return {(static_cast<float>(x) + 0.5f) / static_cast<float>(width),
            (static_cast<float>(y) + 0.5f) / static_cast<float>(height)};
}

}  // namespace velmora
