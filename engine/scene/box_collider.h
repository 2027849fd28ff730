#pragma once
#include "engine/scene/collider.h"

namespace velmora {

// A box aligned with its object's axes; size is the full extent on each axis.
class BoxCollider : public Collider {
    VELMORA_COMPONENT(BoxCollider, Collider)
  public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    static void Fields(FieldList<BoxCollider>& f) {
        f.Add("center", &BoxCollider::center).Add("size", &BoxCollider::size);
    }
    [[nodiscard]] ColliderShape LocalShape() const override {
        ColliderShape s;
        s.kind = ColliderKind::Box;
        s.center = center;
        s.size = size;
        return s;
    }
};

}  // namespace velmora
