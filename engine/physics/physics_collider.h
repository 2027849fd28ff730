#pragma once
// The physics server's side of a collider: whether it is a trigger and the shape it stands for. The
// scene's collider components are these; the server never sees the components themselves.
#include "engine/core/math.h"
#include "engine/core/not_copied.h"
#include "engine/physics/physics_slot.h"

namespace velmora {

class PhysicsWorld;
class PlanetShape;
namespace physics_detail {
class PhysicsScene;
}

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

class PhysicsCollider {
  public:
    bool isTrigger = false;

    virtual ~PhysicsCollider() = default;
    [[nodiscard]] virtual ColliderShape LocalShape() const = 0;
    // The rock of a Planet collider (null: no rock at all); other kinds have none.
    [[nodiscard]] virtual const PlanetShape* planetShape() const { return nullptr; }

  protected:
    PhysicsCollider() = default;
    PhysicsCollider(const PhysicsCollider&) = default;
    PhysicsCollider& operator=(const PhysicsCollider&) = default;

  private:
    friend class PhysicsWorld;
    friend class physics_detail::PhysicsScene;
    // A clone of a template registers on its own; it never shares the template's record.
    NotCopied<PhysicsColliderId> slot_;
};

}  // namespace velmora
