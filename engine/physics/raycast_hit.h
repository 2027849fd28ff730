#pragma once
#include "engine/core/math.h"

namespace velmora {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};            // unit, out of the hit surface
    float distance = 0.0f;           // from the ray's origin, in world units
    Collider* collider = nullptr;    // its object carries the tag
    Rigidbody* rigidbody = nullptr;  // the collider's body, null when static
    Transform* transform = nullptr;  // the hit body's transform, else the collider's
};

}  // namespace velmora
