#pragma once
// The base of every collider component. The collider's own object gives its layer and tag; the body
// it moves with is the nearest Rigidbody on its object or an ancestor (without one it is static). A
// trigger reports entering other colliders and pushes nothing. The shape and the trigger flag are
// the physics server's PhysicsCollider (engine/physics/physics_collider.h).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_collider.h"

namespace velmora {

class Rigidbody;

class Collider : public Component, public PhysicsCollider {
    VELMORA_ABSTRACT_COMPONENT(Collider, Component)
  public:
    static void Fields(FieldList<Collider>& f) { f.Add("isTrigger", &Collider::isTrigger); }

    // The body this collider moves with while both are in the simulation, or null.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace velmora
