#pragma once
// Paints a shaped burn: a scorch splat laid across the surface, turned with the hit's rotation.
#include <cstdint>

#include "engine/paint/decal_shape.h"
#include "engine/paint/painter.h"

namespace velmora {

struct DecalPainterDef {
    float radius = 1.0f;  // the splat's longest streak reaches this far
    float hardness = 1.0f;
    std::uint32_t shapeSeed = 1;
    BurnStyle style;
};

class DecalPainter : public Painter {
  public:
    explicit DecalPainter(const DecalPainterDef& def = {})
        : Painter(def.radius, def.hardness, def.style), shape_(def.shapeSeed) {}

    // As SpherePainter::HandleHitPoint; the rotation's x and y axes orient the splat on the surface
    // and a non-zero seed turns it further, so repeated hits need not look alike.
    int HandleHitPoint(bool preview, int priority, float pressure, int seed, glm::vec3 worldPosition,
                       glm::quat rotation);
    int HandleHitPoint(bool preview, int priority, float pressure, int seed, glm::vec3 worldPosition,
                       glm::quat rotation, std::span<const PaintTarget> targets);

    [[nodiscard]] const DecalShape& Shape() const { return shape_; }
    void SetShape(const DecalShape& shape) { shape_ = shape; }

  private:
    DecalShape shape_;
};

}  // namespace velmora
