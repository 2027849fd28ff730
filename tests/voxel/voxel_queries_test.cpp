// Ray, overlap and distance queries, answered from the density right after a carve.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "planet_fixture.h"

namespace velmora::test {
namespace {

using VoxelQueriesTest = PlanetFixture;

// No rebuild runs between the carve and the second ray, so the new floor can only be found if the
// carve changed what Raycast reads at once.
TEST_F(VoxelQueriesTest, RayHitsTheSurfaceThenTheCraterFloorBeforeAnyRebuild) {
    const glm::vec3 top = Top();
    auto down = volume_.Raycast({0, 40, 0}, {0, -1, 0}, 200.0f);
    ASSERT_TRUE(down.has_value());
    EXPECT_NEAR(down->point.y, top.y, 0.02f);
    EXPECT_NEAR(down->distance, 40.0f - top.y, 0.02f);
    EXPECT_GT(down->normal.y, 0.8f);

    ASSERT_TRUE(Carve(top, 1.1f));
    down = volume_.Raycast({0, 40, 0}, {0, -1, 0}, 200.0f);
    ASSERT_TRUE(down.has_value());
    // The brush is centred on the surface point itself, so the floor lies one full radius, 1.1,
    // below the old top.
    EXPECT_NEAR(down->point.y, top.y - 1.1f, 0.03f);
    EXPECT_GT(down->normal.y, 0.9f) << "the floor of a round crater faces straight up";

    // A slanted ray into the crater meets its wall, facing back towards the hole's centre.
    const glm::vec3 from = top + glm::vec3(-3.0f, 3.0f, 0);
    // The ray aims at the carve's centre, passes through it and meets the far wall 1.1 beyond:
    // about 4.24 + 1.1 = 5.34 units, well within the limit of 50.
    const auto slanted = volume_.Raycast(from, glm::normalize(top - from), 50.0f);
    ASSERT_TRUE(slanted.has_value());
    EXPECT_NEAR(glm::distance(slanted->point, top), 1.1f, 0.05f);
    EXPECT_GT(glm::dot(slanted->normal, glm::normalize(top - slanted->point)), 0.9f);
}

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 dir;
    float maxDist;
    bool hits;
    float distance;  // when it hits
};

TEST_F(VoxelQueriesTest, RayEdgeCases) {
    // A start inside rock counts as a hit at distance 0, even when the ray points outwards. The
    // last direction has length 5, yet the distance is still in world units: 40 - 8 = 32, not 32 /
    // 5 = 6.4.
    const RayCase cases[] = {
        {"misses the planet", {0, 40, 0}, {1, 0, 0}, 200, false, 0},
        {"too short", {0, 40, 0}, {0, -1, 0}, 20, false, 0},
        {"pointing away", {0, 40, 0}, {0, 1, 0}, 200, false, 0},
        {"no direction", {0, 40, 0}, {0, 0, 0}, 200, false, 0},
        {"starts in the rock", {0, 2, 0}, {0, 1, 0}, 200, true, 0},
        {"unnormalised direction", {0, 0, -40}, {0, 0, 5}, 200, true, 40 - 8},
    };
    for (const RayCase& c : cases) {
        const auto hit = volume_.Raycast(c.origin, c.dir, c.maxDist);
        ASSERT_EQ(hit.has_value(), c.hits) << c.name;
        if (hit) {
            // The expected 32 assumes a radius of exactly 8, while the relief shifts the real
            // surface, hence the wide tolerance.
            EXPECT_NEAR(hit->distance, c.distance, 0.35f) << c.name;
        }
    }
}

TEST_F(VoxelQueriesTest, RayFollowsTheTransform) {
    volume_.SetTransform(glm::translate(glm::mat4(1.0f), glm::vec3(500, 500, 500)));
    EXPECT_FALSE(volume_.Raycast({0, 40, 0}, {0, -1, 0}, 200.0f).has_value());
    const auto hit = volume_.Raycast({500, 540, 500}, {0, -1, 0}, 200.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 500 + Top().y, 0.02f);
}

TEST_F(VoxelQueriesTest, SphereOverlapsSolid) {
    const glm::vec3 top = Top();
    ASSERT_TRUE(Carve(top + glm::vec3(3, 0, 0), 1.1f));
    // The point sits 0.9 below the carve's centre and so 0.2 above the floor at 1.1: a radius of
    // 0.1 stays clear, 0.3 reaches rock.
    const glm::vec3 hole = top + glm::vec3(3, -0.9f, 0);
    const struct {
        const char* name;
        glm::vec3 centre;
        float radius;
        bool overlaps;
    } cases[] = {
        {"buried deep in the rock", {0, 0, 0}, 0.5f, true},
        {"buried just under the surface", top - glm::vec3(0, 0.7f, 0), 0.5f, true},
        {"touching the surface from above", top + glm::vec3(0, 0.4f, 0), 0.5f, true},
        {"just clear of the surface", top + glm::vec3(0, 0.6f, 0), 0.5f, false},
        {"a big sphere reaching down", top + glm::vec3(0, 1.8f, 0), 2.0f, true},
        {"a big sphere hovering", top + glm::vec3(0, 2.2f, 0), 2.0f, false},
        {"far out in space", {0, 30, 0}, 0.5f, false},
        {"inside the fresh crater", hole, 0.1f, false},
        {"reaching the crater's floor", hole, 0.3f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(volume_.SphereOverlapsSolid(c.centre, c.radius), c.overlaps) << c.name;
}

TEST_F(VoxelQueriesTest, SignedDistanceIsWorldUnitsNearTheSurface) {
    const glm::vec3 dir = glm::normalize(glm::vec3(0.3f, 0.8f, -0.5f));
    const float r = generator_.SurfaceRadius(dir);
    for (const float offset : {-0.3f, -0.1f, 0.1f, 0.3f}) {
        EXPECT_NEAR(volume_.SignedDistance(dir * (r + offset)), offset, 0.05f) << offset;
    }
    EXPECT_LT(volume_.SignedDistance({0, 0, 0}), 0.0f);
    // Only a lower bound is asked for this far out; the true gap is about 92.
    EXPECT_GT(volume_.SignedDistance({0, 100, 0}), 50.0f) << "far outside the volume";
    volume_.SetTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)));
    // At scale 2 a point 0.1 above the local surface is 0.2 above it in the world, and the answer
    // must be the world figure.
    EXPECT_NEAR(volume_.SignedDistance(dir * (r + 0.1f) * 2.0f), 0.2f, 0.1f);
}

}  // namespace
}  // namespace velmora::test
