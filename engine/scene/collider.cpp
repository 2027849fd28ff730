/*
 * Adds the collider to its world's PhysicsWorld when enabled, removes it when disabled, and asks
 * that service for its body. Without the service the first two do nothing and the body is null.
 */
#include "engine/scene/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace velmora {

Rigidbody* Collider::attachedRigidbody() const {
    auto* physics = world() ? world()->Service<PhysicsWorld>() : nullptr;
    return physics ? physics->AttachedBody(*this) : nullptr;
}

void Collider::OnEnable() {
    if (auto* physics = world()->Service<PhysicsWorld>()) physics->AddCollider(*this, *this, *gameObject());
}

void Collider::OnDisable() {
    if (auto* physics = world()->Service<PhysicsWorld>()) physics->RemoveCollider(*this, gameObject());
}

}  // namespace velmora
