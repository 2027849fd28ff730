#pragma once
// What a contact handler is told about the collider it touched.
#include <vector>

#include "engine/core/math.h"

namespace velmora {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};      // on the other collider's surface
    Vector3 normal{0.0f};     // unit, out of the other collider towards this one
    float separation = 0.0f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;        // the other collider: its object carries the tag
    Rigidbody* rigidbody = nullptr;      // the other collider's body, null when it is static
    GameObject* gameObject = nullptr;    // the hit body: the other body's object, else the collider's
    Transform* transform = nullptr;      // gameObject's transform
    Vector3 relativeVelocity{0.0f};      // the other's velocity minus this one's
    std::vector<ContactPoint> contacts;  // the deepest first; never empty

    [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
    [[nodiscard]] const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace velmora
