/*
 * Registers lines and trails with the world's RenderRegistry while they are enabled. A line hands
 * out its stored points in world space, while a trail gathers its own from where its object has
 * been.
 */
#include "engine/scene/line_renderer.h"

#include "engine/core/world.h"
#include "engine/scene/render_registry.h"

namespace velmora {

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{0};
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return positions;
    // Points are local to the object here; w = 1 makes its translation apply to them.
    Matrix4 m = transform()->localToWorldMatrix();
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (auto& p : positions) out.push_back(Vector3(m * Vector4(p, 1)));
    return out;
}

void LineRenderer::OnEnable() {
    RenderRegistry::Of(*world()).lines.Add(this);
}
void LineRenderer::OnDisable() {
    RenderRegistry::Of(*world()).lines.Remove(this);
}

void TrailRenderer::OnEnable() {
    // Otherwise a trail enabled again would be joined to where it was last disabled.
    points_.clear();
    RenderRegistry::Of(*world()).trails.Add(this);
}
void TrailRenderer::OnDisable() {
    RenderRegistry::Of(*world()).trails.Remove(this);
}

void TrailRenderer::LateUpdate() {
    double now = world()->time().time;
    // Old points go first, so a resting object whose last point expires gets a new one below.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    Vector3 here = transform()->position();
    // Measured from the last kept point, so slow movement adds up: at 0.04 a frame and a minimum
    // of 0.1, every third frame adds one.
    if (points_.empty() || glm::length(points_.back().position - here) >= minVertexDistance)
        points_.push_back({here, now});
}

}  // namespace velmora
