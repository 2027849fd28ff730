#pragma once
#include "engine/scene/collider.h"

namespace velmora {

// A cylinder with round caps along one of its object's axes (0 = x, 1 = y, 2 = z). The height runs
// end to end, caps included; a height below twice the radius makes it a ball.
class CapsuleCollider : public Collider {
    VELMORA_COMPONENT(CapsuleCollider, Collider)
  public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Fields(FieldList<CapsuleCollider>& f) {
        f.Add("center", &CapsuleCollider::center)
            .Add("radius", &CapsuleCollider::radius)
            .Add("height", &CapsuleCollider::height)
            .Add("direction", &CapsuleCollider::direction);
    }
    [[nodiscard]] ColliderShape LocalShape() const override {
        ColliderShape s;
        s.kind = ColliderKind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace velmora
