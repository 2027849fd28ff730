// Physics components written in templates, and clones of them living as separate bodies.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "physics_scene_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class PhysicsTemplatesTest : public PhysicsSceneTest {
  protected:
    void SetUp() override {
        // The process id and the running test's name make the path unique, so tests running at the
        // same time don't write over each other's templates or delete them in TearDown.
        dir = fs::temp_directory_path() / ("velmora_physics_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "Weapons");
        // Registered before any template is loaded, since the JSON names its components by type
        // string.
        RegisterPhysicsComponents(registry);
        resources = std::make_unique<Resources>(world, dir, registry);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    ComponentRegistry registry;
    std::unique_ptr<Resources> resources;
};

TEST_F(PhysicsTemplatesTest, ClonesOfABulletTemplateAreBodiesOfTheirOwn) {
    std::ofstream(dir / "Weapons/Bullet.json") << R"({
  "layer": 8,
  "components": [
    {"type": "Rigidbody", "mass": 0.5, "useGravity": false, "collisionDetectionMode": "Continuous"},
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.3, "center": [0, 0, 0.1]}
  ]
})";
    GameObject* tpl = resources->LoadTemplate("Weapons/Bullet");
    ASSERT_NE(tpl, nullptr);
    GameObject* a = world.Instantiate(tpl, {0, 0, 0}, kQuaternionIdentity);
    // Five units apart with a radius of 0.3, so a ray dropped on one clone cannot touch the other.
    GameObject* b = world.Instantiate(tpl, {5, 0, 0}, kQuaternionIdentity);

    auto* collider = b->GetComponent<SphereCollider>();
    EXPECT_TRUE(collider->isTrigger);
    EXPECT_FLOAT_EQ(collider->radius, 0.3f);
    EXPECT_FLOAT_EQ(b->GetComponent<Rigidbody>()->mass, 0.5f);
    EXPECT_EQ(collider->attachedRigidbody(), b->GetComponent<Rigidbody>());

    for (GameObject* o : {a, b}) {
        Vector3 p = o->transform().position();
        // The extra 0.1 in z follows the collider's centre, which puts the ray straight over the
        // sphere's top: it starts at y = 5 and should hit at y = 0.3, the radius.
        auto hit = physics.Raycast(p + Vector3{0, 5, 0.1f}, {0, -1, 0}, 10, LayerMask::Of({kWeaponLayer}));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject(), o);
        EXPECT_NEAR(hit->point.y, 0.3f, 0.01f);
        // The same ray with triggers ignored must miss, which shows that the hit above came from
        // the clone's trigger collider.
        EXPECT_FALSE(physics
                         .Raycast(p + Vector3{0, 5, 0.1f}, {0, -1, 0}, 10, LayerMask::Of({kWeaponLayer}),
                                  TriggerQuery::Ignore)
                         .has_value());
    }
}

}  // namespace
}  // namespace velmora::test
