/*
 * Checks the quick test that skips a whole mesh when the eye can see just the backs of its
 * triangles. ComputeNormalCone sums up a mesh once, and AllBackFacing then decides from that cone,
 * a world matrix and a camera. EveryTriangleBackFacing works out the exact answer triangle by
 * triangle as the reference. The agreement needed is one-sided: a skipped mesh must really face
 * away, while drawing one that could have been skipped merely costs time.
 */
#include "engine/render/internal/normal_cone.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "engine/render/renderer.h"

namespace velmora {
namespace {

RenderCamera LookingAt(glm::vec3 eye, glm::vec3 target, Projection projection = Projection::Perspective) {
    RenderCamera c;
    c.position = eye;
    c.projection = projection;
    const glm::vec3 f = glm::normalize(target - eye);
    // The shortest rotation from +z, the camera's forward axis, to f; roll is left to chance. Eye
    // and target must differ, or f has no direction.
    c.rotation = glm::quat(glm::vec3(0, 0, 1), f);
    return c;
}

// True when the eye sees the back of every triangle (placed at `world`), triangle by triangle.
bool EveryTriangleBackFacing(const MeshData& m, const glm::mat4& world, const RenderCamera& c) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = glm::vec3(world * glm::vec4(m.positions[m.indices[t]], 1));
        const glm::vec3 b = glm::vec3(world * glm::vec4(m.positions[m.indices[t + 1]], 1));
        const glm::vec3 d = glm::vec3(world * glm::vec4(m.positions[m.indices[t + 2]], 1));
        // Taken from the placed corners rather than from stored normals, so a mirroring matrix
        // turns the face round here just as it does on screen.
        const glm::vec3 n = glm::cross(b - a, d - a);
        // Orthographic sight lines are parallel. In perspective any corner will do, because moving
        // within the triangle's plane does not change the dot product with n.
        const glm::vec3 sight = c.projection == Projection::Orthographic ? c.Forward() : a - c.position;
        // A positive dot product means the normal points away from the eye. A triangle seen
        // edge-on gives 0 and counts as not facing away.
        if (glm::dot(n, sight) <= 0.0f) return false;
    }
    return true;
}

// A square in the z = 0 plane whose front faces +z.
MeshData Square() {
    MeshData m;
    m.positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Both triangles run counter-clockwise seen from +z: for 0, 2, 1 the cross product is (0, 0,
    // 4).
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

TEST(NormalConeTest, AFlatMeshIsSkippedOnlyWhenSeenFromBehind) {
    const MeshData square = Square();
    ASSERT_FALSE(EveryTriangleBackFacing(square, glm::mat4(1), LookingAt({0, 0, 5}, {0, 0, 0})))
        << "the square's front faces +z";
    const NormalCone cone = ComputeNormalCone(square);
    ASSERT_TRUE(cone.valid);
    // The mirror reverses the winding, while the half turn below keeps it; both leave the front
    // facing -z.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    const glm::mat4 turned = glm::rotate(glm::mat4(1), glm::radians(180.0f), glm::vec3(0, 1, 0));
    struct Case {
        const char* what;
        glm::vec3 eye;
        glm::mat4 world;
        Projection projection;
        bool skipped;
    } cases[] = {
        {"in front", {0.3f, 0.2f, 5}, glm::mat4(1), Projection::Perspective, false},
        {"behind", {0.3f, 0.2f, -5}, glm::mat4(1), Projection::Perspective, true},
        {"behind but close beside it, so some sight lines graze",
         {3, 0, -0.05f},
         glm::mat4(1),
         Projection::Perspective,
         false},
        {"inside its bounding sphere", {0, 0, -0.5f}, glm::mat4(1), Projection::Perspective, false},
        {"in its plane", {5, 0, 0}, glm::mat4(1), Projection::Perspective, false},
        {"behind, mirrored (which turns its front to -z)",
         {0, 0, -5},
         mirrored,
         Projection::Perspective,
         false},
        {"in front, mirrored", {0, 0, 5}, mirrored, Projection::Perspective, true},
        {"behind, turned round to face the eye", {0, 0, -5}, turned, Projection::Perspective, false},
        {"orthographic from in front", {0, 0, 5}, glm::mat4(1), Projection::Orthographic, false},
        {"orthographic from behind", {0, 0, -5}, glm::mat4(1), Projection::Orthographic, true},
    };
    for (const Case& c : cases) {
        const RenderCamera cam = LookingAt(c.eye, {0, 0, 0}, c.projection);
        EXPECT_EQ(AllBackFacing(cone, c.world, cam), c.skipped) << c.what;
        // Checked in this direction alone. From (3, 0, -0.05) both triangles do face away, yet the
        // expected answer is to draw, because the cone test has to be cautious that close.
        if (c.skipped) {
            EXPECT_TRUE(EveryTriangleBackFacing(square, c.world, cam)) << c.what;
        }
    }
}

TEST(NormalConeTest, ACurvedPatchIsSkippedOnlyWhenEveryTriangleFacesAway) {
    // The top cap of a sphere, as a hull chunk on a planet's rim would be.
    const MeshData sphere = primitives::Sphere(1.0f, 48, 24);
    MeshData cap;
    // The whole sphere's positions are kept so that the copied indices stay valid; the cap differs
    // in its triangles.
    cap.positions = sphere.positions;
    for (std::size_t t = 0; t + 2 < sphere.indices.size(); t += 3) {
        const glm::vec3 centre =
            (sphere.positions[sphere.indices[t]] + sphere.positions[sphere.indices[t + 1]] +
             sphere.positions[sphere.indices[t + 2]]) /
            3.0f;
        // On a unit sphere, y above 0.8 is the region within about 37 degrees of the pole.
        if (centre.y > 0.8f)
            cap.indices.insert(cap.indices.end(), sphere.indices.begin() + t, sphere.indices.begin() + t + 3);
    }
    ASSERT_FALSE(ComputeNormalCone(sphere).valid) << "a whole sphere faces every way";
    const NormalCone cone = ComputeNormalCone(cap);
    ASSERT_TRUE(cone.valid);
    // The uneven scale bends normals away from where a plain rotation would put them, so the cone
    // must allow for it.
    const glm::mat4 world = glm::translate(glm::mat4(1), glm::vec3(2, -1, 3)) *
                            glm::rotate(glm::mat4(1), 0.7f, glm::normalize(glm::vec3(1, 2, 0))) *
                            glm::scale(glm::mat4(1), glm::vec3(1.5f, 0.8f, 2.0f));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int skipped = 0, drawnThoughAllAway = 0;
    for (int i = 0; i < 400; ++i) {
        // The small z offset keeps a draw of three zeros from being normalized.
        const glm::vec3 dir = glm::normalize(glm::vec3(u(rng), u(rng), u(rng)) + glm::vec3(0, 0, 1e-3f));
        // u + 1 runs from 0 to 2, so the eye is 2 to 14 units from the sphere's centre.
        const glm::vec3 eye = glm::vec3(2, -1, 3) + dir * (2.0f + 6.0f * (u(rng) + 1.0f));
        const RenderCamera cam = LookingAt(eye, {2, -1, 3});
        const bool away = EveryTriangleBackFacing(cap, world, cam);
        if (AllBackFacing(cone, world, cam)) {
            ++skipped;
            EXPECT_TRUE(away) << "skipped a patch with a triangle facing the eye at " << eye.x << " " << eye.y
                              << " " << eye.z;
        } else if (away) {
            ++drawnThoughAllAway;
        }
    }
    EXPECT_GT(skipped, 100) << "seen from below, the cap is skipped";
    // Without this bound, a test that hardly ever skipped would still pass the one-sided check
    // above.
    EXPECT_LT(drawnThoughAllAway, skipped) << "the test is not too timid to be worth doing";
}

}  // namespace
}  // namespace velmora
