/*
 * Turns a hit into a single Mark call at its position and rotation. The overload without a target
 * list takes one from Targets() and forwards, so both share one path and one return value.
 */
#include "engine/paint/sphere_painter.h"

namespace velmora {

int SpherePainter::HandleHitPoint(bool preview, int priority, float pressure, int seed,
                                  glm::vec3 worldPosition, glm::quat rotation) {
    return HandleHitPoint(preview, priority, pressure, seed, worldPosition, rotation, Targets());
}

int SpherePainter::HandleHitPoint(bool preview, int /*priority*/, float /*pressure*/, int /*seed*/,
                                  glm::vec3 worldPosition, glm::quat rotation,
                                  std::span<const PaintTarget> targets) {
    return Mark(preview, worldPosition, rotation, nullptr, 0.0f, targets);
}

}  // namespace velmora
