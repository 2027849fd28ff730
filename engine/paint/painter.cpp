/*
 * Holds the list of spheres to paint and carries a world-space hit into each one's local frame.
 * Targets are keyed by texture pointer and found by linear search. Mark converts the hit point,
 * radius and axes with the inverse of the target's matrix, asks MarkBounds whether the sphere is
 * reached, and passes the mark to PaintSphereMark unless this is a preview.
 */
#include "engine/paint/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/paintable_texture.h"
#include "engine/paint/sphere_mark.h"

namespace velmora {

void Painter::AddTarget(const PaintTarget& target) {
    // A target without a texture is silently ignored, as it has no key to find it by.
    if (target.texture == nullptr) return;
    for (PaintTarget& t : targets_) {
        if (t.texture == target.texture) {
            t = target;
            return;
        }
    }
    targets_.push_back(target);
}

bool Painter::RemoveTarget(const PaintableTexture* texture) {
    const auto it = std::find_if(targets_.begin(), targets_.end(),
                                 [&](const PaintTarget& t) { return t.texture == texture; });
    if (it == targets_.end()) return false;
    targets_.erase(it);
    return true;
}

bool Painter::SetTargetTransform(const PaintableTexture* texture, const glm::mat4& localToWorld) {
    for (PaintTarget& t : targets_) {
        if (t.texture == texture) {
            t.localToWorld = localToWorld;
            return true;
        }
    }
    return false;
}

int Painter::Mark(bool preview, glm::vec3 worldPosition, glm::quat rotation, const DecalShape* shape,
                  float turn, std::span<const PaintTarget> targets) const {
    // Written as a negated comparison so that NaN is rejected too, as in the checks below.
    if (!(radius > 0.0f)) return 0;
    // The mark's own axes in the world; +z points into the planet, x and y lie across the surface.
    const glm::vec3 worldX = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 worldY = rotation * glm::vec3(0, 1, 0);
    int reached = 0;
    for (const PaintTarget& target : targets) {
        if (target.texture == nullptr || !(target.radius > 0.0f)) continue;
        const glm::mat3 linear(target.localToWorld);
        // A uniform scale of 2 has determinant 8 and gives 2, so a world radius of 3 becomes 1.5
        // locally. The absolute value lets mirrored matrices through.
        const float scale = std::cbrt(std::fabs(glm::determinant(linear)));
        // A zero determinant has no inverse, so this test must come before the matrix is inverted.
        if (!(scale > 0.0f) || !std::isfinite(scale)) continue;
        const glm::mat4 worldToLocal = glm::inverse(target.localToWorld);
        const glm::mat3 toLocal(worldToLocal);

        SphereMark mark;
        mark.sphereRadius = target.radius;
        mark.centre = glm::vec3(worldToLocal * glm::vec4(worldPosition, 1.0f));
        mark.radius = radius / scale;
        // The inverse matrix also scales the axes; they are brought back to unit length because
        // only their direction matters here.
        mark.axisX = glm::normalize(toLocal * worldX);
        mark.axisY = glm::normalize(toLocal * worldY);
        mark.shape = shape;
        mark.turn = turn;
        mark.hardness = hardness;

        const PaintableTexture& texture = *target.texture;
        // Previews and real marks share this test, so their counts agree. A target counts once its
        // bounds are non-empty, even if no texel changes.
        if (MarkBounds(texture.Width(), texture.Height(), mark.sphereRadius, mark.centre, mark.radius)
                .count == 0) {
            continue;
        }
        ++reached;
        if (!preview) PaintSphereMark(*target.texture, mark, style);
    }
    return reached;
}

}  // namespace velmora
