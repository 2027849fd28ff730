/*
 * Places a collider's local shape in the world, tests points and spheres against it, and breaks it
 * into balls. MakeWorldShape folds the transform's scale into the sizes, so the other functions
 * need only the resulting WorldShape. Capsules are handled as a segment thickened by a radius, and
 * boxes are tested in their own rotated frame. A planet gets a centre and rotation but no size,
 * fails both tests and yields no balls.
 */
#include "engine/physics/internal/world_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace velmora::physics_detail {

namespace {

// Projects p onto the line and clamps to the ends: with a at 0, b at 4 and p at 6 along one axis,
// t is 1.5, clamped to 1, giving b. A zero-length segment returns a, so a capsule without a
// straight part behaves as a sphere.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// Distance from p to the box's solid (0 inside).
float DistanceToBox(const WorldShape& s, Vector3 p) {
    Vector3 local = glm::inverse(s.rotation) * (p - s.centre);
    // Only the excess beyond each face counts: local (3, 0.5, -2) with half extents of 1 leaves
    // (2, 0, 1), a distance of about 2.24.
    Vector3 outside = glm::max(glm::abs(local) - s.halfExtents, Vector3{0.0f});
    return glm::length(outside);
}

}  // namespace

Vector3 WorldShape::AxisDirection() const {
    Vector3 a{0.0f};
    a[std::clamp(axis, 0, 2)] = 1.0f;
    return rotation * a;
}

// The last component tells the kinds apart, so a sphere and a box with equal leading numbers still
// differ. A capsule's axis is included because turning it changes the shape at the same sizes.
Vector4 WorldShape::Dimensions() const {
    switch (kind) {
        case ColliderKind::Box:
            return {halfExtents, 0.0f};
        case ColliderKind::Capsule:
            return {radius, halfSegment, static_cast<float>(axis), 1.0f};
        default:
            return {radius, 0.0f, 0.0f, 2.0f};
    }
}

WorldShape MakeWorldShape(const ColliderShape& local, const Transform& t) {
    WorldShape s;
    s.kind = local.kind;
    s.rotation = t.rotation();
    // Mirrored objects have negative scale; the absolute value keeps sizes positive.
    Vector3 scale = glm::abs(t.lossyScale());
    s.centre = t.TransformPoint(local.center);
    switch (local.kind) {
        case ColliderKind::Sphere:
            // A sphere stays round under uneven scale by taking the largest: radius 0.5 at scale
            // (1, 2, 3) becomes 1.5.
            s.radius = std::abs(local.radius) * std::max({scale.x, scale.y, scale.z});
            break;
        case ColliderKind::Box:
            s.halfExtents = glm::abs(local.size) * scale * 0.5f;
            break;
        case ColliderKind::Capsule: {
            s.axis = std::clamp(local.direction, 0, 2);
            float across = 0.0f;
            // Only the two axes across the capsule widen it; the scale along it affects the height
            // alone.
            for (int i = 0; i < 3; ++i)
                if (i != s.axis) across = std::max(across, scale[i]);
            s.radius = std::abs(local.radius) * across;
            // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5. A height below the diameter gives 0.
            s.halfSegment = std::max(0.0f, std::abs(local.height) * scale[s.axis] * 0.5f - s.radius);
            break;
        }
        case ColliderKind::Planet:
            break;
    }
    return s;
}

// Strict comparisons: a point exactly on the surface is outside, so a ray starting there can still
// hit the collider.
bool ContainsPoint(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
        case ColliderKind::Sphere:
            return glm::length(p - s.centre) < s.radius;
        case ColliderKind::Box: {
            Vector3 local = glm::abs(glm::inverse(s.rotation) * (p - s.centre));
            return local.x < s.halfExtents.x && local.y < s.halfExtents.y && local.z < s.halfExtents.z;
        }
        case ColliderKind::Capsule: {
            Vector3 a = s.AxisDirection() * s.halfSegment;
            return glm::length(p - ClosestOnSegment(s.centre - a, s.centre + a, p)) < s.radius;
        }
        case ColliderKind::Planet:
            return false;
    }
    return false;
}

// Inclusive, unlike ContainsPoint: a sphere that just touches the surface overlaps.
bool OverlapsSphere(const WorldShape& s, Vector3 c, float r) {
    switch (s.kind) {
        case ColliderKind::Sphere:
            return glm::length(c - s.centre) <= s.radius + r;
        case ColliderKind::Box:
            return DistanceToBox(s, c) <= r;
        case ColliderKind::Capsule: {
            Vector3 a = s.AxisDirection() * s.halfSegment;
            return glm::length(c - ClosestOnSegment(s.centre - a, s.centre + a, c)) <= s.radius + r;
        }
        case ColliderKind::Planet:
            return false;
    }
    return false;
}

void AppendProbes(const WorldShape& s, std::vector<Probe>& out) {
    switch (s.kind) {
        case ColliderKind::Sphere:
            out.push_back({s.centre, s.radius});
            break;
        case ColliderKind::Capsule: {
            // Balls no farther apart than their radius, so the row leaves no notch a wall fits in.
            float len = 2.0f * s.halfSegment;
            // Length 2 and radius 0.5 give ceil(4) + 1 = 5 balls, 0.5 apart. The limit of eight
            // keeps that spacing up to a length of seven radii. With zero radius, two points mark
            // the ends.
            int n = s.radius > 0.0f ? std::clamp(static_cast<int>(std::ceil(len / s.radius)) + 1, 1, 8) : 2;
            if (len <= 0.0f) n = 1;
            Vector3 axis = s.AxisDirection();
            for (int i = 0; i < n; ++i) {
                float t =
                    n == 1 ? 0.0f : -s.halfSegment + len * static_cast<float>(i) / static_cast<float>(n - 1);
                out.push_back({s.centre + axis * t, s.radius});
            }
            break;
        }
        case ColliderKind::Box: {
            float r = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // Centres stay within this inset, so the outer balls touch the faces without sticking
            // out.
            Vector3 inner = s.halfExtents - Vector3{r};
            int count[3];
            // Half extents (2, 0.5, 1) give r = 0.5 and inner (1.5, 0, 0.5), so the counts are 3,
            // 1 and 3: nine balls. A box with a zero side gets one point at its centre.
            for (int i = 0; i < 3; ++i)
                count[i] =
                    r > 0.0f ? std::clamp(static_cast<int>(std::ceil(2.0f * inner[i] / r)) + 1, 1, 3) : 1;
            for (int x = 0; x < count[0]; ++x)
                for (int y = 0; y < count[1]; ++y)
                    for (int z = 0; z < count[2]; ++z) {
                        int idx[3] = {x, y, z};
                        Vector3 local{0.0f};
                        // An axis with a single ball keeps 0, the middle, which also avoids
                        // dividing by count - 1 = 0.
                        for (int i = 0; i < 3; ++i)
                            if (count[i] > 1)
                                local[i] = -inner[i] + 2.0f * inner[i] * static_cast<float>(idx[i]) /
                                                           static_cast<float>(count[i] - 1);
                        out.push_back({s.centre + s.rotation * local, r});
                    }
            break;
        }
        case ColliderKind::Planet:
            break;
    }
}

}  // namespace velmora::physics_detail
