// Contact and trigger events: who hears them, which layers meet, and what a despawn cancels.
#include "physics_scene_fixture.h"

namespace velmora::test {
namespace {

using EventsTest = PhysicsSceneTest;

TEST_F(EventsTest, TriggerEntersOnceOnBothSidesAndPushesNothing) {
    GameObject* gate = Object("Gate", {0, 0, 0});
    // The gate fills z from -0.5 to 0.5, across the bullet's whole path.
    Box(gate, {4, 4, 1}, /*trigger=*/true);
    auto* gateLog = gate->AddComponent<ContactRecorder>();
    GameObject* bullet = Object("Bullet", {0, 0, -3});
    Rigidbody* rb = Body(bullet, false, false);
    Sphere(bullet, 0.25f);
    auto* bulletLog = bullet->AddComponent<ContactRecorder>();
    rb->velocity = {0, 0, 3};

    // Two seconds at speed 3 carry the bullet from z = -3 to about z = 3, through the gate and out
    // behind it. Unchanged speed at the end shows that the trigger gave no push.
    Frames(120);

    ASSERT_EQ(bulletLog->triggers.size(), 1u);
    EXPECT_EQ(bulletLog->triggers[0], gate->GetComponent<BoxCollider>());
    ASSERT_EQ(gateLog->triggers.size(), 1u);
    EXPECT_EQ(gateLog->triggers[0], bullet->GetComponent<SphereCollider>());
    EXPECT_TRUE(bulletLog->collisions.empty());
    EXPECT_GT(bullet->transform().position().z, 2.0f);  // straight through
    EXPECT_NEAR(rb->velocity.z, 3.0f, 1e-3f);
}

struct LayerCase {
    const char* name;
    int movingLayer;
    int standingLayer;
    bool touches;
};

class LayerMatrixTest : public PhysicsSceneTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, OnlyLayersTheMatrixAllowsMeet) {
    const LayerCase& c = GetParam();
    // The matrix has to be in place before the first step, or the pair would be judged by the
    // default rules.
    UseGameLayers();
    // Two kinematic bodies, as rockets flying a tween path are.
    GameObject* standing = Object("Standing", {0, 0, 0}, c.standingLayer);
    Body(standing, true);
    Sphere(standing, 0.5f);
    GameObject* moving = Object("Moving", {0, 0, -3}, c.movingLayer);
    Body(moving, true);
    Sphere(moving, 0.5f);
    auto* log = moving->AddComponent<ContactRecorder>();
    for (int i = 1; i <= 60; ++i) {
        // Passes right through the standing sphere, from z = -3 to z = 3. The two touch once the
        // centres are less than 1 apart, so an allowed pair begins contact exactly once.
        moving->transform().SetPosition({0, 0, -3.0f + 6.0f * i / 60.0f});
        world.Step(kFrame);
    }
    EXPECT_EQ(log->collisions.size(), c.touches ? 1u : 0u);
}

// The weapon mask lists only core and shield, and the debris mask is empty. The default layer's
// own mask is left alone, which is why two default objects still meet.
INSTANTIATE_TEST_SUITE_P(
    GameLayers, LayerMatrixTest,
    ::testing::Values(LayerCase{"WeaponHitsShield", kWeaponLayer, kShieldLayer, true},
                      LayerCase{"WeaponsNeverHitEachOther", kWeaponLayer, kWeaponLayer, false},
                      LayerCase{"WeaponIgnoresDefault", kWeaponLayer, kDefaultLayer, false},
                      LayerCase{"DebrisTouchesNothing", kDebrisLayer, kShieldLayer, false},
                      LayerCase{"DefaultsMeet", kDefaultLayer, kDefaultLayer, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EventsTest, ShieldHitNamesTheShieldColliderAndTheShipBody) {
    UseGameLayers();
    GameObject* ship = Object("Ship", {0, 0, 0}, kDefaultLayer);
    Body(ship, true);
    auto* shipLog = ship->AddComponent<ContactRecorder>();
    // The shield has no Rigidbody of its own. As a child of the ship, its collider belongs to the
    // ship's body, and the assertions below depend on that split.
    GameObject* shield = Object("Shield", {0, 0, 0}, kShieldLayer, &ship->transform());
    shield->SetTag("shield");
    SphereCollider* shieldCollider = Sphere(shield, 2.0f);
    GameObject* rocket = Object("Rocket", {0, 6, 0}, kWeaponLayer);
    Rigidbody* rb = Body(rocket, false, false);
    Sphere(rocket, 0.25f);
    auto* rocketLog = rocket->AddComponent<ContactRecorder>();
    rb->velocity = {0, -10, 0};

    // The rocket's edge reaches the shield's top at y = 2 when its centre is at 2.25, after about
    // 0.375 s, so one second is ample.
    Frames(60);

    EXPECT_EQ(shieldCollider->attachedRigidbody(), ship->GetComponent<Rigidbody>());
    ASSERT_EQ(rocketLog->collisions.size(), 1u);
    const Collision& hit = rocketLog->collisions[0];
    EXPECT_EQ(hit.collider, shieldCollider);
    EXPECT_TRUE(hit.collider->gameObject()->CompareTag("shield"));
    EXPECT_EQ(hit.gameObject, ship);  // the hit body, where the ship's behaviours live
    EXPECT_EQ(hit.rigidbody, ship->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.GetContact(0).point.y, 2.0f, 0.1f);
    // The ship's root hears of it as well as the shield's own object.
    EXPECT_EQ(shipLog->collisions.size(), 1u);
}

enum class Despawn {
    Keep,
    Hide,
    HideAndShow,  // shown again by a later handler of the same dispatch
    Respawn,      // handed out again by the pool within the same dispatch
};

// Turns the parameter into a test name. Google Test needs these names to be unique, so every
// enumerator returns its own word.
const char* DespawnName(Despawn d) {
    switch (d) {
        case Despawn::Keep:
            return "Keep";
        case Despawn::Hide:
            return "Hide";
        case Despawn::HideAndShow:
            return "HideAndShow";
        case Despawn::Respawn:
            return "Respawn";
    }
    return "?";
}

class DespawnTest : public PhysicsSceneTest, public ::testing::WithParamInterface<Despawn> {};

TEST_P(DespawnTest, FirstHandlerThatHidesTheObjectDropsTheRestOfTheStep) {
    // A rock landing across the seam of two boxes touches both in the same step.
    GameObject* left = Object("Left", {-0.5f, -0.5f, 0});
    Box(left, {1, 1, 4});
    GameObject* right = Object("Right", {0.5f, -0.5f, 0});
    Box(right, {1, 1, 4});
    auto* rightLog = right->AddComponent<ContactRecorder>();
    auto* leftLog = left->AddComponent<ContactRecorder>();
    GameObject* rock = Object("Rock", {0, 0.6f, 0});
    Rigidbody* rb = Body(rock, false, false);
    // The rock spans x from -0.75 to 0.75, over the seam at x = 0. Its underside starts 0.35 above
    // the boxes, which takes 0.07 s at speed 5.
    Box(rock, {1.5f, 0.5f, 0.5f});
    rb->velocity = {0, -5, 0};
    auto* rockLog = rock->AddComponent<ContactRecorder>();
    Despawn how = GetParam();
    // The recorder stores the contact before it calls this, so the contact that triggers the
    // despawn is itself counted. Any further one means that an event was delivered after it.
    rockLog->onContact = [how](ContactRecorder& self) {
        if (how == Despawn::Keep) return;
        GameObject* o = self.gameObject();
        o->SetActive(false);
        // The new use is started while the object is hidden. When it is shown again it is active,
        // but events gathered during its earlier use must not reach it.
        if (how == Despawn::Respawn) o->BeginNewUse();
        // After HideAndShow and Respawn the object is active again when the next event comes up,
        // so checking only the active flag at that moment would wrongly deliver it.
        if (how != Despawn::Hide) o->SetActive(true);
    };

    // Simulating and dispatching are called separately so that both contacts are gathered first
    // and then delivered in a single dispatch.
    physics.Simulate(0.1f);
    physics.DispatchEvents();

    if (how == Despawn::Keep) {
        // Both boxes in one step: two beginnings for the rock, one for each box.
        EXPECT_EQ(rockLog->collisions.size(), 2u);
        // Counted together, since this case asks only for one event per box.
        EXPECT_EQ(leftLog->collisions.size() + rightLog->collisions.size(), 2u);
    } else {
        EXPECT_EQ(rockLog->collisions.size(), 1u);
        // The boxes hear of it only while their turn came before the rock's handler ran.
        EXPECT_LE(leftLog->collisions.size() + rightLog->collisions.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, DespawnTest,
                         ::testing::Values(Despawn::Keep, Despawn::Hide, Despawn::HideAndShow,
                                           Despawn::Respawn),
                         [](const auto& test) { return std::string(DespawnName(test.param)); });

TEST_F(EventsTest, HiddenReceiverHearsNothing) {
    GameObject* ground = Object("Ground", {0, -0.5f, 0});
    Box(ground, {10, 1, 10});
    GameObject* ball = Object("Ball", {0, 0.6f, 0});
    Rigidbody* rb = Body(ball, false, false);
    Sphere(ball, 0.5f);
    rb->velocity = {0, -5, 0};
    auto* log = ball->AddComponent<ContactRecorder>();

    physics.Simulate(0.1f);
    // Hidden after the contact was found but before it is delivered. The 0.1 unit gap closes in
    // 0.02 s, so an event is already waiting at this point.
    ball->SetActive(false);
    physics.DispatchEvents();
    EXPECT_TRUE(log->collisions.empty());
}

TEST_F(EventsTest, AHandlerThatThrowsAnythingIsLoggedAndTheOthersStillHear) {
    GameObject* ground = Object("Ground", {0, -0.5f, 0});
    Box(ground, {10, 1, 10});
    GameObject* ball = Object("Ball", {0, 0.6f, 0});
    Rigidbody* rb = Body(ball, false, false);
    Sphere(ball, 0.5f);
    rb->velocity = {0, -5, 0};
    auto* thrower = ball->AddComponent<ContactRecorder>();
    // An int gets past a handler that catches only std::exception, so this reaches the catch-all
    // path, which has no message to log.
    thrower->onContact = [](ContactRecorder&) { throw 7; };  // not a std::exception
    // Added after the thrower on the same object, so it hears the contact only if the dispatch
    // carries on past the exception.
    auto* log = ball->AddComponent<ContactRecorder>();

    Frames(30);
    EXPECT_EQ(log->collisions.size(), 1u);
    // One contact reached the thrower, so there is one failure and exactly one error line.
    EXPECT_EQ(world.handlerFailures(), 1);
    EXPECT_EQ(world.log().Lines(LogLevel::Error),
              (std::vector<std::string>{"OnCollisionEnter failed: unknown exception"}));
}

}  // namespace
}  // namespace velmora::test
