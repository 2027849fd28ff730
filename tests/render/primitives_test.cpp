#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/mesh_data.h"

namespace velmora {
namespace {

struct PrimitiveCase {
    const char* name;
    std::function<MeshData()> make;
};

const PrimitiveCase kPrimitives[] = {
    {"sphere", [] { return primitives::Sphere(); }},   {"box", [] { return primitives::Box(); }},
    {"capsule", [] { return primitives::Capsule(); }}, {"cylinder", [] { return primitives::Cylinder(); }},
    {"cone", [] { return primitives::Cone(); }},       {"torus", [] { return primitives::Torus(); }},
    {"quad", [] { return primitives::Quad(); }},
};

// Every generated triangle faces the way its vertex normals point: a primitive drawn with back-face
// culling must not vanish or show its inside.
TEST(PrimitivesTest, ValidAndFrontFacesPointAlongNormals) {
    for (const PrimitiveCase& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        const MeshData m = c.make();
        EXPECT_EQ(m.Validate(), "");
        ASSERT_GT(m.TriangleCount(), 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        int wrong = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                            cc = m.positions[m.indices[i + 2]];
            const glm::vec3 n =
                m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            if (glm::dot(glm::cross(b - a, cc - a), n) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The sphere's uvs follow the mapping the painters use, so a mark painted at a point lands there.
TEST(PrimitivesTest, SphereUvsFollowTheSharedMapping) {
    const MeshData m = primitives::Sphere(2.0f, 32, 16);
    int checked = 0;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 d = glm::normalize(m.positions[i]);
        EXPECT_NEAR(m.uvs[i].y, std::acos(std::clamp(d.y, -1.0f, 1.0f)) / 3.14159265f, 1e-4f);
        if (std::abs(d.y) > 0.999f) continue;  // longitude is undefined at the poles
        const float u = 0.5f + std::atan2(d.x, d.z) / (2.0f * 3.14159265f);
        // The seam column is duplicated: u = 0 and u = 1 sit at the same place.
        const float diff = std::abs(m.uvs[i].x - u);
        EXPECT_TRUE(diff < 1e-4f || std::abs(diff - 1.0f) < 1e-4f) << i;
        ++checked;
    }
    EXPECT_GT(checked, 400);
    // v = 0 is the north pole (+y): the image's top row.
    EXPECT_GT(m.positions[0].y, 1.99f);
    EXPECT_FLOAT_EQ(m.uvs[0].y, 0.0f);
}

TEST(PrimitivesTest, ValidateCatchesBadIndices) {
    MeshData m = primitives::Quad();
    m.indices.push_back(99);
    m.indices.push_back(0);
    m.indices.push_back(1);
    EXPECT_NE(m.Validate(), "");
}

}  // namespace
}  // namespace velmora
