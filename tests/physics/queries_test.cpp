// Ray casts and sphere overlaps against layer masks, bodies and the planet.
#include "physics_scene_fixture.h"

namespace velmora::test {
namespace {

// Shared scene with tops at known heights on the y axis: the planet at 10 and the shield at 22.
// The crate's top is at 1, off to the side at x = 30.
class QueriesTest : public PhysicsSceneTest {
  protected:
    // A shield on a ship's body above a planet, and a plain box beside them.
    void SetUp() override {
        planet = Planet();
        ship = Object("Ship", {0, 20, 0});
        Body(ship, true);
        // The position is local to the ship, so zero puts the shield at the ship's centre, (0, 20,
        // 0) in the world.
        shield = Object("Shield", {0, 0, 0}, kShieldLayer, &ship->transform());
        shield->SetTag("shield");
        Sphere(shield, 2.0f);
        crate = Object("Crate", {30, 0, 0});
        Box(crate, {2, 2, 2});
    }
    // The same shape object the collider holds, so a carve made through this pointer changes what
    // the queries see.
    std::shared_ptr<AnalyticPlanet> planet;
    GameObject* ship = nullptr;
    GameObject* shield = nullptr;
    GameObject* crate = nullptr;
};

TEST_F(QueriesTest, RaysHitTheNearestColliderOnTheMask) {
    const LayerMask core = LayerMask::Of({kCoreLayer});
    const LayerMask coreAndShield = LayerMask::Of({kCoreLayer, kShieldLayer});
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float maxDistance;
        LayerMask mask;
        const char* expected;  // object name, null for no hit
        float distance;
    };
    // Distances are start height minus top: 40 - 22 = 18 for the shield, 40 - 10 = 30 for the
    // planet, 10 - 1 = 9 for the crate. A collider that the ray starts inside is not reported, so
    // from the shield's centre the planet is hit at 20 - 10 = 10.
    const Case cases[] = {
        {"shield in front of the planet", {0, 40, 0}, {0, -1, 0}, 350, coreAndShield, "Shield", 18},
        {"mask without shields", {0, 40, 0}, {0, -1, 0}, 350, core, "Planet", 30},
        {"direction not unit length", {0, 40, 0}, {0, -7, 0}, 350, core, "Planet", 30},
        {"too short", {0, 40, 0}, {0, -1, 0}, 25, core, nullptr, 0},
        {"zero direction", {0, 40, 0}, {0, 0, 0}, 350, kAllLayers, nullptr, 0},
        {"empty mask", {0, 40, 0}, {0, -1, 0}, 350, LayerMask{}, nullptr, 0},
        {"starting inside the shield", {0, 20, 0}, {0, -1, 0}, 350, coreAndShield, "Planet", 10},
        {"starting inside the rock", {0, 5, 0}, {0, -1, 0}, 350, core, nullptr, 0},
        {"box on the default layer", {30, 10, 0}, {0, -1, 0}, 350, kAllLayers, "Crate", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics.Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 0.02f);
        // Distance is in world units whatever the direction's length: the -7 ray must report 30,
        // not 30 / 7.
        EXPECT_NEAR(glm::length(hit->point - (c.origin + Normalized(c.direction) * c.distance)), 0.0f, 0.02f);
        // Every ray that hits here comes straight down onto a top, so one upward normal fits all
        // the cases.
        EXPECT_NEAR(hit->normal.y, 1.0f, 0.02f);
    }
}

TEST_F(QueriesTest, RayHitOnAChildColliderNamesTheBodyAndTheTag) {
    auto hit = physics.Raycast({0, 40, 0}, {0, -1, 0}, 350, LayerMask::Of({kShieldLayer}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(hit->collider->gameObject()->CompareTag("shield"));
    // The collider names the child that was struck, while rigidbody and transform name the ship
    // that carries it.
    EXPECT_EQ(hit->rigidbody, ship->GetComponent<Rigidbody>());
    EXPECT_EQ(hit->transform, &ship->transform());
}

TEST_F(QueriesTest, QueriesSeeCarvesAndMovesAtOnce) {
    planet->Carve({0, 10, 0}, 3.0f);
    auto hit = physics.Raycast({0, 15, 0}, {0, -1, 0}, 350, LayerMask::Of({kCoreLayer}));
    ASSERT_TRUE(hit.has_value());
    // The hole is centred on the old surface at y = 10 with radius 3, which puts its floor at 7.
    EXPECT_NEAR(hit->point.y, 7.0f, 0.02f);

    // A tween moved the ship since the last step: the ray finds the shield where it is now.
    ship->transform().SetPosition({0, 30, 0});
    // No step runs between the move and this ray, so the query itself has to pick up the new pose.
    // The shield's top is now at 30 + 2 = 32.
    hit = physics.Raycast({0, 40, 0}, {0, -1, 0}, 350, LayerMask::Of({kShieldLayer}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 32.0f, 0.02f);

    // A hidden shield cannot be hit.
    shield->SetActive(false);
    EXPECT_FALSE(physics.Raycast({0, 40, 0}, {0, -1, 0}, 350, LayerMask::Of({kShieldLayer})).has_value());
}

TEST_F(QueriesTest, SphereOverlapsCountBallsInsideSolids) {
    const LayerMask core = LayerMask::Of({kCoreLayer});
    struct Case {
        const char* name;
        Vector3 centre;
        float radius;
        LayerMask mask;
        bool overlaps;
    };
    // The crate's corner is at (31, 1, 1). An offset of 0.3 on each axis is about 0.52 away,
    // within 0.6, but 0.5 on each axis is about 0.87 away. The second case would wrongly pass if
    // each axis were compared with the radius on its own.
    const Case cases[] = {
        {"deep in the rock", {0, 0, 0}, 0.5f, core, true},
        {"grazing the surface", {0, 10.4f, 0}, 0.5f, core, true},
        {"just above the surface", {0, 10.6f, 0}, 0.5f, core, false},
        {"rock left out of the mask", {0, 0, 0}, 0.5f, LayerMask::Of({kShieldLayer}), false},
        {"inside the shield", {0, 20, 0}, 0.1f, LayerMask::Of({kShieldLayer}), true},
        {"touching the crate's corner", {31.3f, 1.3f, 1.3f}, 0.6f, kAllLayers, true},
        {"off the crate's corner", {31.5f, 1.5f, 1.5f}, 0.6f, kAllLayers, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(physics.CheckSphere(c.centre, c.radius, c.mask), c.overlaps);
        // Both queries must agree, and an overlapped collider is listed once.
        EXPECT_EQ(physics.OverlapSphere(c.centre, c.radius, c.mask).size(), c.overlaps ? 1u : 0u);
    }
}

}  // namespace
}  // namespace velmora::test
