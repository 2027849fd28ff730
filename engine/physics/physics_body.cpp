/*
 * Applies forces to a body: the continuous modes add to sums that wait for the next step, while
 * the other two change the velocity at once.
 */
#include "engine/physics/physics_body.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void PhysicsBody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic || !std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
    // Keeps the Impulse division finite when mass is zero or negative; an impulse of 6 on mass 2
    // adds 3.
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

void PhysicsBody::ClearMotion() {
    velocity = angularVelocity = Vector3{0.0f};
    pendingForce_ = pendingAcceleration_ = Vector3{0.0f};
}

}  // namespace velmora
