// The planet as a collider: bodies meet the rock the shape describes right now, however fast they
// fly and whether the simulation or a tween moves them.
#include <algorithm>

#include "physics_scene_fixture.h"

namespace velmora::test {
namespace {

using PlanetColliderTest = PhysicsSceneTest;

TEST_F(PlanetColliderTest, RocketFlyingIntoAFreshCraterHitsItsFloor) {
    auto planet = Planet();
    GameObject* rocket = Object("Rocket", {0, 20, 0}, kWeaponLayer);
    Rigidbody* rb = Body(rocket, false, false);
    Sphere(rocket, 0.25f);
    auto* log = rocket->AddComponent<ContactRecorder>();
    rb->velocity = {0, -30, 0};
    UseGameLayers();

    // Carve the moment before the rocket reaches the old surface.
    while (rocket->transform().position().y > 11.0f) world.Step(kFrame);
    ASSERT_TRUE(log->collisions.empty());
    planet->Carve({0, 10, 0}, 3.0f);
    Frames(30);

    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision& hit = log->collisions[0];
    EXPECT_EQ(hit.collider->gameObject()->name(), "Planet");
    EXPECT_NEAR(hit.GetContact(0).point.y, 7.0f, 0.02f);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 0.01f);
    EXPECT_NEAR(rocket->transform().position().y, 7.25f, 0.02f);
}

class FastBodyTest : public PhysicsSceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(FastBodyTest, FastBodyStopsOnAThinCrustInsteadOfTunnelling) {
    // A crust half a unit thick: one 1/50 s step at these speeds is several crusts long.
    auto planet = Planet();
    planet->Carve({0, 0, 0}, 9.5f);
    // Started off the step grid, so no step happens to end right on the crust.
    GameObject* rocket = Object("Rocket", {0, 30.37f, 0}, kWeaponLayer);
    Rigidbody* rb = Body(rocket, false, false);
    Sphere(rocket, 0.2f);
    auto* log = rocket->AddComponent<ContactRecorder>();
    rb->velocity = {0, -GetParam(), 0};

    Frames(60);

    ASSERT_EQ(log->collisions.size(), 1u);
    EXPECT_NEAR(log->collisions[0].GetContact(0).point.y, 10.0f, 0.02f);
    EXPECT_NEAR(rocket->transform().position().y, 10.2f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastBodyTest, ::testing::Values(50.0f, 200.0f, 400.0f));

struct MoverCase {
    const char* name;
    bool kinematic;
    bool trigger;
    int layer;
    bool expectsEvent;
};

class PlanetMoverTest : public PhysicsSceneTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(PlanetMoverTest, BodiesMovedIntoThePlanetReportItOnce) {
    const MoverCase& c = GetParam();
    UseGameLayers();
    Planet();
    GameObject* mover = Object("Mover", {0, 15, 0}, c.layer);
    Rigidbody* rb = Body(mover, c.kinematic, false);
    Sphere(mover, 0.3f, c.trigger);
    auto* log = mover->AddComponent<ContactRecorder>();
    if (c.kinematic) {
        // Moved the way a tween moves it: a new pose every rendered frame, deep into the rock.
        for (int i = 1; i <= 90; ++i) {
            mover->transform().SetPosition({0, 15.0f - 10.0f * i / 90.0f, 0});
            world.Step(1.0f / 90.0f);
        }
        EXPECT_NEAR(mover->transform().position().y, 5.0f, 1e-4f);
    } else {
        rb->velocity = {0, -12, 0};
        Frames(90);
    }
    if (!c.expectsEvent) {
        EXPECT_EQ(log->events(), 0);
        return;
    }
    if (c.trigger) {
        ASSERT_EQ(log->triggers.size(), 1u);
        EXPECT_NE(dynamic_cast<PlanetCollider*>(log->triggers[0]), nullptr);
        EXPECT_TRUE(log->collisions.empty());
    } else {
        ASSERT_EQ(log->collisions.size(), 1u);
        EXPECT_NEAR(log->collisions[0].GetContact(0).point.y, 10.0f, 0.05f);
        EXPECT_TRUE(log->triggers.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Movers, PlanetMoverTest,
                         ::testing::Values(MoverCase{"TweenedRocket", true, false, kWeaponLayer, true},
                                           MoverCase{"TweenedTrigger", true, true, kWeaponLayer, true},
                                           MoverCase{"Bullet", false, true, kWeaponLayer, true},
                                           MoverCase{"TweenedDebris", true, false, kDebrisLayer, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlanetColliderTest, BodyRestsOnThePlanetAndSlidesAlongIt) {
    Planet();
    GameObject* rock = Object("Rock", {0, 10.5f, 0});
    Rigidbody* rb = Body(rock, false, true);
    Sphere(rock, 0.5f);
    auto* log = rock->AddComponent<ContactRecorder>();
    rb->velocity = {2, 0, 0};

    Frames(60);

    EXPECT_EQ(log->collisions.size(), 1u);
    Vector3 p = rock->transform().position();
    EXPECT_NEAR(glm::length(p), 10.5f, 0.02f);  // on the surface, neither in it nor bouncing
    EXPECT_GT(p.x, 0.5f);                       // kept its sideways motion
}

// A planet whose distance reading stops a short way off the rock, as the voxel planet's does.
class BandedPlanet : public AnalyticPlanet {
  public:
    BandedPlanet(Vector3 centre, float radius, float band) : AnalyticPlanet(centre, radius), band_(band) {}
    [[nodiscard]] float SignedDistance(Vector3 p) const override {
        return std::min(AnalyticPlanet::SignedDistance(p), band_);
    }
    [[nodiscard]] bool SphereOverlapsSolid(Vector3 centre, float radius) const override {
        return AnalyticPlanet::SignedDistance(centre) < radius;
    }
    [[nodiscard]] float DistanceLimit() const override { return band_; }

  private:
    float band_;
};

TEST_F(PlanetColliderTest, ABallWiderThanTheDistanceBandFindsTheRockOfAPlanetAwayFromTheOrigin) {
    // The ball's centre is beyond the band, so the contact is looked for by ray: towards the
    // planet's centre, which is below it (the world's origin is above it).
    auto shape = std::make_shared<BandedPlanet>(Vector3{0, -20, 0}, 10.0f, 0.25f);
    Object("Planet", {0, -20, 0}, kCoreLayer)->AddComponent<PlanetCollider>()->SetShape(shape);
    GameObject* probe = Object("Probe", {0, -9.5f, 0});
    Body(probe, true, false);
    Sphere(probe, 1.0f);
    auto* log = probe->AddComponent<ContactRecorder>();

    Frames(3);

    ASSERT_EQ(log->collisions.size(), 1u);
    const ContactPoint& contact = log->collisions[0].GetContact(0);
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(contact.point.y, -10.0f, 0.02f);
    EXPECT_LT(contact.separation, 0.0f);
}

}  // namespace
}  // namespace velmora::test
