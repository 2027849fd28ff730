/*
 * Keeps a body registered with the physics service while it is enabled, and applies forces to it.
 * Continuous forces collect in pending sums and the others alter velocity directly; disabling
 * wipes both.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace velmora {

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic || !std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
    // The floor stops a zero or negative mass from breaking the Impulse division: with mass 0, the
    // divisor is 1e-4.
    float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / m;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

Vector3 Rigidbody::position() const {
    return transform() ? transform()->position() : Vector3{0.0f};
}
Quaternion Rigidbody::rotation() const {
    // Without a transform the result is the identity rotation, w first.
    return transform() ? transform()->rotation() : Quaternion{1, 0, 0, 0};
}

void Rigidbody::OnEnable() {
    if (auto* physics = world()->Service<PhysicsWorld>()) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // A pooled body comes back still: nothing of its last flight carries over.
    velocity = angularVelocity = Vector3{0.0f};
    pendingForce_ = pendingAcceleration_ = Vector3{0.0f};
    // The service may already be gone, as PhysicsWorld clears it when destroyed.
    if (auto* physics = world()->Service<PhysicsWorld>()) physics->RemoveBody(*this);
}

}  // namespace velmora
