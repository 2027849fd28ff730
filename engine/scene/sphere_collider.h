#pragma once
#include "engine/scene/collider.h"

namespace velmora {

// A ball; the object's largest scale axis scales the radius.
class SphereCollider : public Collider {
    VELMORA_COMPONENT(SphereCollider, Collider)
  public:
    Vector3 center{0.0f};
    float radius = 0.5f;

    static void Fields(FieldList<SphereCollider>& f) {
        f.Add("center", &SphereCollider::center).Add("radius", &SphereCollider::radius);
    }
    [[nodiscard]] ColliderShape LocalShape() const override {
        ColliderShape s;
        s.kind = ColliderKind::Sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }
};

}  // namespace velmora
