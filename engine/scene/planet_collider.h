#pragma once
// The planet's collider: whatever PlanetShape answers is rock. It is always static, whatever bodies
// sit above it, and sits on its object's layer (the core layer). Bodies never touch it through a
// mesh: each fixed step sweeps their colliders through the shape's queries along their motion, so a
// crater carved a moment ago is already hollow and a fast rocket cannot skip through the crust.
#include <memory>

#include "engine/physics/planet_shape.h"
#include "engine/scene/collider.h"

namespace velmora {

class PlanetCollider : public Collider {
    VELMORA_COMPONENT(PlanetCollider, Collider)
  public:
    // Null: no rock at all (nothing touches or hits the collider).
    void SetShape(std::shared_ptr<const PlanetShape> shape) { shape_ = std::move(shape); }
    [[nodiscard]] const PlanetShape* planetShape() const override { return shape_.get(); }

    [[nodiscard]] ColliderShape LocalShape() const override {
        ColliderShape s;
        s.kind = ColliderKind::Planet;
        return s;
    }

  private:
    std::shared_ptr<const PlanetShape> shape_;
};

}  // namespace velmora
