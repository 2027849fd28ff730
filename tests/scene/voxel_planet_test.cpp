/*
 * Checks that the voxel planet's collider agrees with its rock, for rays and for fast bodies. The
 * fixture builds a planet without relief and a child hull on layer 8 that carries the collider,
 * then hands both to the world. One test repeats the same ray around carving, moving and hiding
 * the planet; the other shoots balls at it and reads the contact that Catcher kept.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/scene/physics_components.h"
#include "engine/scene/scene.h"

using namespace velmora;

namespace {

struct Catcher : Behaviour {
    VELMORA_COMPONENT(Catcher, Behaviour)
  public:
    int hits = 0;
    Vector3 point{0};
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        // With no contacts there is no first element to read, and point keeps its earlier value.
        if (!c.contacts.empty()) point = c.contacts[0].point;
    }
};

struct VoxelPlanetTest : ::testing::Test {
    World world;
    PhysicsWorld* physics = nullptr;
    GameObject* planet = nullptr;
    VoxelVolumeGenerator* generator = nullptr;
    void SetUp() override {
        world.log().SetEcho(false);
        physics = &InstallPhysics(world);
        InstallVoxelWorld(world);
        planet = world.CreateTemplateObject("WorldGenerator_Planet");
        generator = planet->AddComponent<VoxelVolumeGenerator>();
        generator->voxelSize = 0.2f;  // coarse: quick under the sanitizers
        // Without relief the near surface can be expected at z = -7.8 in both tests.
        generator->reliefAmplitude = 0.0f;
        GameObject* hull = world.CreateTemplateObject("HullGenerator_Marching", &planet->transform());
        hull->SetLayer(8);
        hull->AddComponent<PlanetCollider>();
        hull->AddComponent<MarchingCubesHullGenerator>();
        world.AdoptScene({planet});
    }
};

TEST_F(VoxelPlanetTest, RaysMeetTheCraterFloorRightAfterACarveAndHidingRemovesTheCollider) {
    LayerMask core = LayerMask::Of({8});
    auto before = physics->Raycast({0, 0, -20}, {0, 0, 1}, 50, core);
    ASSERT_TRUE(before.has_value());
    EXPECT_NEAR(before->point.z, -7.8f, 0.3f);
    generator->ModifySphere(before->point, kQuaternionIdentity, 1.1f, 6, 15, 0, 0);
    auto after = physics->Raycast({0, 0, -20}, {0, 0, 1}, 50, core);
    ASSERT_TRUE(after.has_value());
    // +z leads into the planet, so after a first hit at -7.8 this one must lie beyond -7.0. No
    // world step runs between the carve and the ray.
    EXPECT_GT(after->point.z, before->point.z + 0.8f)
        << "the new floor is inside the hole, no rebuild needed";

    // The volume follows its object: moved away, nothing is left at the origin to hit.
    planet->transform().SetPosition({500, 500, 500});
    EXPECT_FALSE(physics->Raycast({0, 0, -20}, {0, 0, 1}, 50, core).has_value());
    // Back in the ray's way first, so that the miss below comes from hiding and not from the move.
    planet->transform().SetPosition({0, 0, 0});
    planet->SetActive(false);
    EXPECT_FALSE(physics->Raycast({0, 0, -20}, {0, 0, 1}, 50, core).has_value())
        << "hidden with its generator";
}

TEST_F(VoxelPlanetTest, FastBodiesOfAnySizeHitTheHullItselfWithoutTunnelling) {
    // The volume keeps its distance only near the rock; a ball wider than that band must still meet
    // the rock, not the edge of the volume's box.
    for (float radius : {0.3f, 0.7f, 1.5f}) {
        GameObject* rock = world.CreateObject("rock");
        rock->SetLayer(11);
        rock->transform().SetPosition({0, 0, -30});
        auto* body = rock->AddComponent<Rigidbody>();
        body->useGravity = false;
        rock->AddComponent<SphereCollider>()->radius = radius;
        auto* catcher = rock->AddComponent<Catcher>();
        body->velocity = {0, 0, 300};
        // One step carries a ball 300 / 90 = 3.3 units, more than the widest one's diameter of 3,
        // so looking only at where steps end could miss the surface. The loop stops at the first
        // hit, normally within about seven steps.
        for (int i = 0; i < 30 && catcher->hits == 0; ++i) world.Step(1 / 90.0f);
        EXPECT_EQ(catcher->hits, 1) << radius;
        EXPECT_NEAR(catcher->point.z, -7.8f, 0.4f) << radius;
        world.Destroy(rock);
    }
}

}  // namespace
