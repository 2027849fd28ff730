#pragma once
// A collider's shape placed in the world, with the exact tests queries use and the balls that
// stand for it against the planet.
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_collider.h"

namespace velmora {
class Transform;
}

namespace velmora::physics_detail {

struct WorldShape {
    ColliderKind kind = ColliderKind::Sphere;
    Vector3 centre{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0.0f};  // box
    float radius = 0.0f;        // sphere, capsule
    float halfSegment = 0.0f;   // capsule: centre to the centre of a cap
    int axis = 1;               // capsule

    [[nodiscard]] Vector3 AxisDirection() const;
    // The shape's size, for telling whether a built shape is still the right one.
    [[nodiscard]] Vector4 Dimensions() const;
};

struct Probe {
    Vector3 centre{0.0f};
    float radius = 0.0f;
};

[[nodiscard]] WorldShape MakeWorldShape(const ColliderShape& local, const Transform& transform);
[[nodiscard]] bool ContainsPoint(const WorldShape& s, Vector3 p);
[[nodiscard]] bool OverlapsSphere(const WorldShape& s, Vector3 centre, float radius);
// Balls covering the shape: one for a sphere, a row along a capsule, a grid (at most three a side)
// filling a box with balls as thick as its thinnest side.
void AppendProbes(const WorldShape& s, std::vector<Probe>& out);

}  // namespace velmora::physics_detail
