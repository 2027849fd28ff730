#include "engine/render/internal/normal_cone.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
// Keeps the test clear of triangles seen exactly edge on and of rounding in the angles.
constexpr float kMargin = 1e-3f;
constexpr float kHalfPi = 1.57079632679f;
}  // namespace

NormalCone ComputeNormalCone(const MeshData& mesh) {
    NormalCone cone;
    const auto& p = mesh.positions;
    const auto& idx = mesh.indices;
    if (p.empty() || idx.size() < 3) return cone;
    glm::vec3 lo = p[0], hi = p[0];
    for (const glm::vec3& v : p) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    cone.center = (lo + hi) * 0.5f;
    float r2 = 0.0f;
    for (const glm::vec3& v : p) {
        const glm::vec3 d = v - cone.center;
        r2 = std::max(r2, glm::dot(d, d));
    }
    cone.radius = std::sqrt(r2);

    glm::vec3 sum{0.0f};
    bool any = false;
    auto normalAt = [&](std::size_t t, glm::vec3& n) {
        const std::uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        if (a >= p.size() || b >= p.size() || c >= p.size()) return false;
        n = glm::cross(p[b] - p[a], p[c] - p[a]);
        const float len = glm::length(n);
        if (!(len > 1e-12f)) return false;
        n /= len;
        return true;
    };
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        glm::vec3 n;
        if (!normalAt(t, n)) continue;
        sum += n;
        any = true;
    }
    const float len = glm::length(sum);
    if (!any || !(len > 1e-6f)) return cone;
    cone.axis = sum / len;
    float minCos = 1.0f;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        glm::vec3 n;
        if (normalAt(t, n)) minCos = std::min(minCos, glm::dot(n, cone.axis));
    }
    cone.halfAngle = std::acos(std::clamp(minCos, -1.0f, 1.0f));
    // At a right angle or wider some triangle may face any viewer.
    cone.valid = cone.halfAngle < kHalfPi - kMargin;
    return cone;
}

bool AllBackFacing(const NormalCone& cone, const glm::mat4& world, const RenderCamera& camera) {
    if (!cone.valid) return false;
    // Work in the mesh's own frame: an affine map keeps which side of a triangle the eye is on, and a
    // mirroring one swaps the sides.
    const glm::mat3 linear(world);
    const float det = glm::determinant(linear);
    if (!(std::abs(det) > 1e-12f)) return false;
    const glm::mat4 toLocal = glm::inverse(world);
    const glm::vec3 axis = det > 0.0f ? cone.axis : -cone.axis;
    // The widest angle between the axis and a line of sight to any point of the sphere.
    float sightAngle = 0.0f;
    if (camera.projection == Projection::Orthographic) {
        const glm::vec3 view = glm::mat3(toLocal) * camera.Forward();
        const float vl = glm::length(view);
        if (!(vl > 0.0f)) return false;
        sightAngle = std::acos(std::clamp(glm::dot(view / vl, axis), -1.0f, 1.0f));
    } else {
        const glm::vec3 eye = glm::vec3(toLocal * glm::vec4(camera.position, 1.0f));
        const glm::vec3 d = cone.center - eye;
        const float dist = glm::length(d);
        if (!(dist > cone.radius * (1.0f + kMargin) + kMargin)) return false;
        sightAngle = std::acos(std::clamp(glm::dot(d / dist, axis), -1.0f, 1.0f)) +
                     std::asin(std::min(1.0f, cone.radius / dist));
    }
    // Back facing: every front normal makes less than a right angle with every line of sight.
    return sightAngle + cone.halfAngle < kHalfPi - kMargin;
}

}  // namespace velmora
