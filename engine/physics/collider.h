#pragma once
// The base of every collider. The collider's own object gives its layer and tag; the body it moves
// with is the nearest Rigidbody on its object or an ancestor (without one it is static). A trigger
// reports entering other colliders and pushes nothing.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_slot.h"

namespace velmora {

namespace physics_detail {
class PhysicsScene;
}

class Rigidbody;

enum class ColliderKind { Sphere, Box, Capsule, Planet };

// A collider's shape in its object's space, before the object's scale.
struct ColliderShape {
    ColliderKind kind = ColliderKind::Sphere;
    Vector3 center{0.0f};
    Vector3 size{1.0f};   // box: full extents
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 = x, 1 = y, 2 = z
};

class Collider : public Component {
    VELMORA_ABSTRACT_COMPONENT(Collider, Component)
  public:
    bool isTrigger = false;

    static void Fields(FieldList<Collider>& f) { f.Add("isTrigger", &Collider::isTrigger); }

    [[nodiscard]] virtual ColliderShape LocalShape() const = 0;
    // The body this collider moves with while both are in the simulation, or null.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class physics_detail::PhysicsScene;
    PhysicsSlot slot_;
};

}  // namespace velmora
