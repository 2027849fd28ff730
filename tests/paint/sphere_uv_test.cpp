#include "engine/paint/sphere_uv.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct UvCase {
    const char* name;
    glm::vec3 dir;
    glm::vec2 uv;
};

// Landmarks of the mapping every renderer and generator relies on.
TEST(SphereUV, LandmarksFollowTheConvention) {
    const UvCase cases[] = {
        {"forward faces the middle", {0, 0, 1}, {0.5f, 0.5f}},
        {"right is three quarters", {1, 0, 0}, {0.75f, 0.5f}},
        {"left is one quarter", {-1, 0, 0}, {0.25f, 0.5f}},
        {"north pole is the top row", {0, 1, 0}, {0.5f, 0.0f}},
        {"south pole is the bottom row", {0, -1, 0}, {0.5f, 1.0f}},
        {"length does not matter", {0, 0, 7}, {0.5f, 0.5f}},
        {"zero direction stays finite", {0, 0, 0}, {0.5f, 0.5f}},
    };
    for (const UvCase& c : cases) {
        const glm::vec2 uv = SphereUV(c.dir);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-5f) << c.name;
        EXPECT_NEAR(uv.y, c.uv.y, 1e-5f) << c.name;
    }
    // The seam is behind the sphere: just either side of -z lands at the two image edges.
    EXPECT_LT(SphereUV({-0.01f, 0, -1}).x, 0.01f);
    EXPECT_GT(SphereUV({0.01f, 0, -1}).x, 0.99f);
}

TEST(SphereUV, DirIsTheInverseAwayFromTheSeamAndPoles) {
    for (float u = 0.05f; u < 1.0f; u += 0.1f) {
        for (float v = 0.05f; v < 1.0f; v += 0.1f) {
            const glm::vec3 d = SphereDir(u, v);
            EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
            const glm::vec2 back = SphereUV(d);
            EXPECT_NEAR(back.x, u, 1e-4f) << u << "," << v;
            EXPECT_NEAR(back.y, v, 1e-4f) << u << "," << v;
        }
    }
}

}  // namespace
}  // namespace velmora
