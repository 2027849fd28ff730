#include "engine/scene/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace velmora {

Vector3 Rigidbody::position() const {
    return transform() ? transform()->position() : Vector3{0.0f};
}
Quaternion Rigidbody::rotation() const {
    return transform() ? transform()->rotation() : Quaternion{1, 0, 0, 0};
}

void Rigidbody::OnEnable() {
    if (auto* physics = world()->Service<PhysicsWorld>()) physics->AddBody(*this, *this, *gameObject());
}

void Rigidbody::OnDisable() {
    // A pooled body comes back still: nothing of its last flight carries over.
    ClearMotion();
    if (auto* physics = world()->Service<PhysicsWorld>()) physics->RemoveBody(*this, gameObject());
}

}  // namespace velmora
