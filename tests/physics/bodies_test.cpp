// Dynamic and kinematic bodies: falling, landing, forces, the fixed step and being hidden.
#include "physics_scene_fixture.h"

namespace velmora::test {
namespace {

using BodiesTest = PhysicsSceneTest;

TEST_F(BodiesTest, FallingSphereLandsOnStaticBoxOnceWithContactOnTheTop) {
    GameObject* ground = Object("Ground", {0, -0.5f, 0});
    // Centred at -0.5 and one unit high, the box has its top face at y = 0, which the contact and
    // rest heights below are measured from.
    Box(ground, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    GameObject* ball = Object("Ball", {0, 3, 0});
    Body(ball);
    Sphere(ball, 0.5f);
    auto* ballLog = ball->AddComponent<ContactRecorder>();

    // Three seconds: the ball falls 2.5 units before touching, about 0.7 s, and the rest lets it
    // settle. Settling must not count as a second contact.
    Frames(180);

    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject, ground);
    // The ground has a collider but no Rigidbody, so the hit carries a null body and gameObject
    // falls back to the collider's own object.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 0.01f);
    // Contact 0 must be the deepest one, with the smallest separation, because handlers that read
    // a single point read this one.
    for (int i = 1; i < hit.contactCount(); ++i)
        EXPECT_LE(hit.GetContact(0).separation, hit.GetContact(i).separation);
    // The ground hears of it once too, about the ball and its body.
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(groundLog->collisions[0].gameObject, ball);
    EXPECT_EQ(groundLog->collisions[0].rigidbody, ball->GetComponent<Rigidbody>());
    // At rest on the top.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity.y, 0.0f, 0.2f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    int framesAdding;  // frames of 1/100 s that add the force before the step
    float expectedVy;  // after one 0.02 s step
};

class ForceModeTest : public PhysicsSceneTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays) {
    const ForceCase& c = GetParam();
    GameObject* o = Object("Body", {0, 0, 0});
    Rigidbody* rb = Body(o, false, false);
    rb->mass = c.mass;
    // Half-step frames: the first adds and runs no step, the second adds and runs one.
    for (int i = 0; i < c.framesAdding; ++i) {
        rb->AddForce({0, 10, 0}, c.mode);
        world.Step(0.01f);
    }
    EXPECT_NEAR(rb->velocity.y, c.expectedVy, 1e-4f);
}

// With mass 2 and two pushes of 10, the expected speeds are 0.2, 0.4, 10 and 20. They lie far
// enough apart that a mode treated as another one fails.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(
        // Continuous: everything added since the last step acts over that step, divided by the mass.
        ForceCase{"Force", ForceMode::Force, 2.0f, 2, 2 * 10.0f / 2.0f * 0.02f},
        ForceCase{"Acceleration", ForceMode::Acceleration, 2.0f, 2, 2 * 10.0f * 0.02f},
        // At once, every time.
        ForceCase{"Impulse", ForceMode::Impulse, 2.0f, 2, 2 * 10.0f / 2.0f},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, 2.0f, 2, 2 * 10.0f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BodiesTest, GravityDragAndScaleShapeTheFall) {
    struct Case {
        bool useGravity;
        float gravityScale;
        float drag;
    };
    const Case cases[] = {{true, 1.0f, 0.0f}, {true, 0.5f, 0.0f}, {false, 1.0f, 0.0f}, {true, 1.0f, 1.0f}};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        // The bodies have no colliders, so each fall depends on its own settings alone.
        Rigidbody* rb = Body(Object("Body", {i * 5.0f, 0, 0}), false, cases[i].useGravity);
        rb->gravityScale = cases[i].gravityScale;
        rb->drag = cases[i].drag;
        bodies.push_back(rb);
    }
    world.Step(0.02f);
    // One step of gravity gives -0.1962, and the cases below are fractions of it.
    const float g = -9.81f * 0.02f;
    EXPECT_NEAR(bodies[0]->velocity.y, g, 1e-4f);
    EXPECT_NEAR(bodies[1]->velocity.y, g * 0.5f, 1e-4f);
    EXPECT_NEAR(bodies[2]->velocity.y, 0.0f, 1e-6f);
    // Drag divides the new speed by 1 + drag * step, here 1.02, after gravity has been added.
    EXPECT_NEAR(bodies[3]->velocity.y, g / 1.02f, 1e-4f);
}

TEST_F(BodiesTest, TimeScaleZeroRunsNoStep) {
    GameObject* o = Object("Body", {0, 0, 0});
    Rigidbody* rb = Body(o, false, false);
    rb->velocity = {1, 0, 0};
    world.time().timeScale = 0.0f;
    Frames(30);
    EXPECT_EQ(o->transform().position(), Vector3(0, 0, 0));
    // Calling the physics directly with no elapsed time must report 0 as well, without relying on
    // the world's time scale.
    EXPECT_EQ(physics.Simulate(0.0f), 0);

    world.time().timeScale = 1.0f;
    Frames(30);
    // Half a second at speed 1 gives 0.5. The tolerance is wider than the 0.02 travelled in one
    // fixed step, as the last step need not line up with the last frame.
    EXPECT_NEAR(o->transform().position().x, 0.5f, 0.03f);
}

TEST_F(BodiesTest, HiddenBodyComesBackStillWhereItsTransformIs) {
    GameObject* o = Object("Rock", {0, 0, 0});
    Rigidbody* rb = Body(o, false, false);
    Sphere(o, 0.5f);
    rb->velocity = {0, 0, 5};
    // Gives the body both a speed and a sideways push, so that anything kept across the hiding
    // would show up as drift from the new position.
    rb->AddForce({100, 0, 0});
    Frames(10);
    o->SetActive(false);
    // Hiding clears the velocity at once, before any further step runs.
    EXPECT_EQ(rb->velocity, Vector3(0.0f));
    o->transform().SetPosition({20, 0, 0});
    o->SetActive(true);
    Frames(10);
    EXPECT_NEAR(glm::length(o->transform().position() - Vector3(20, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(rb->velocity, Vector3(0.0f));
}

TEST_F(BodiesTest, SettingTheTransformTeleportsADynamicBody) {
    GameObject* o = Object("Body", {0, 0, 0});
    Rigidbody* rb = Body(o, false, false);
    rb->velocity = {1, 0, 0};
    Frames(6);
    o->transform().SetPosition({0, 50, 0});
    world.Step(0.02f);
    EXPECT_NEAR(o->transform().position().y, 50.0f, 1e-4f);
    // The teleport set x back to 0, so a positive x shows that the step after it still moved the
    // body with its old velocity.
    EXPECT_GT(o->transform().position().x, 0.0f);
    EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-4f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject* pusher = Object("Pusher", {-3, 0, 0});
    Rigidbody* kin = Body(pusher, true);
    Box(pusher, {1, 1, 1});
    GameObject* crate = Object("Crate", {0, 0, 0});
    Body(crate, false, false);
    Box(crate, {1, 1, 1});
    for (int i = 0; i < 60; ++i) {
        // Goes from x = -3 to x = 1 in one second, with a new pose before every step. The last
        // pose has its leading face at 1.5.
        pusher->transform().SetPosition({-3.0f + 4.0f * (i + 1) / 60.0f, 0, 0});
        world.Step(kFrame);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-5f);
    // Movement that comes from the transform is not written back into the velocity field.
    EXPECT_EQ(kin->velocity, Vector3(0.0f));
    // A crate that only touches the pusher's final face has its centre at 2, so 1.5 leaves room
    // for some overlap but not for being passed through.
    EXPECT_GT(crate->transform().position().x, 1.5f);
}

}  // namespace
}  // namespace velmora::test
