#pragma once
// Paints a round burn: everything on the sphere within the radius of the hit.
#include "engine/paint/painter.h"

namespace velmora {

struct SpherePainterDef {
    float radius = 1.0f;
    float hardness = 1.0f;
    BurnStyle style;
};

class SpherePainter : public Painter {
  public:
    explicit SpherePainter(const SpherePainterDef& def = {}) : Painter(def.radius, def.hardness, def.style) {}

    // Burns the registered targets the mark reaches, or the given ones. A preview changes nothing.
    // priority orders nothing here (hits are painted as they come); pressure does not fade the mark,
    // since weapons hit with pressure 0 and expect a full burn; a round mark has no use for seed.
    // Returns how many targets the mark reached.
    int HandleHitPoint(bool preview, int priority, float pressure, int seed, glm::vec3 worldPosition,
                       glm::quat rotation);
    int HandleHitPoint(bool preview, int priority, float pressure, int seed, glm::vec3 worldPosition,
                       glm::quat rotation, std::span<const PaintTarget> targets);
};

}  // namespace velmora
