/*
 * Turns a hit's seed into an extra rotation and hands it, with the painter's own splat shape, to
 * Painter::Mark, which serves previews and real marks alike.
 */
#include "engine/paint/decal_painter.h"

#include "engine/paint/sphere_uv.h"

namespace velmora {

int DecalPainter::HandleHitPoint(bool preview, int priority, float pressure, int seed,
                                 glm::vec3 worldPosition, glm::quat rotation) {
    return HandleHitPoint(preview, priority, pressure, seed, worldPosition, rotation, Targets());
}

int DecalPainter::HandleHitPoint(bool preview, int /*priority*/, float /*pressure*/, int seed,
                                 glm::vec3 worldPosition, glm::quat rotation,
                                 std::span<const PaintTarget> targets) {
    // Golden-angle steps spread consecutive seeds evenly around the circle.
    const float turn = static_cast<float>(static_cast<std::uint32_t>(seed) % 1024u) * 2.39996323f;
    // Seed 0 adds no turn and seed 1 about 2.4 radians; seed 1024 repeats seed 0.
    return Mark(preview, worldPosition, rotation, &shape_, std::fmod(turn, kSphereTwoPi), targets);
}

}  // namespace velmora
