#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/scene/physics_components.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameLayers.h"
#include "game/weapons/BaseWeaponController.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

constexpr int kSet = 0;

// How deep a hole reaches along the line from `outside` to the planet's centre: the distance from
// the centre of the first rock met walking inwards from `outside`, in steps of 0.02.
float RockDepthAlong(VoxelVolume& v, Vector3 outside, Vector3 centre = Vector3{0.0f}) {
    Vector3 dir = glm::normalize(centre - outside);
    float len = glm::length(centre - outside);
    for (float s = 0; s < len; s += 0.02f) {
        Vector3 p = outside + dir * s;
        if (v.SignedDistance(p) < 0.0f) return glm::length(p - centre);
    }
    return 0.0f;
}

struct PlayFixture : ::testing::Test {
    std::unique_ptr<PlanetGame> game;
    void SetUp() override {
        game = std::make_unique<PlanetGame>(PlanetGame::Headless("destruction"));
        ASSERT_TRUE(game->BootToPlay());
    }
    PlanetMgr& pm() { return game->pm(); }
    VoxelVolume& volume() { return game->volume(); }
};

// Each operation first gives the painter it uses its size, even when it goes on to paint nothing;
// only the two paint types mark, and any other still carves.
TEST_F(PlayFixture, PainterSizeIsSetFirstAndPowerCountsCarvesAndMarks) {
    struct Case {
        const char* what;
        int paintType;
        int power;
        bool carves;
        int sphereMarks, decalMarks;
    } cases[] = {
        {"shape, power 0", 1, 0, false, 0, 0},        {"sphere, power 0", 0, 0, false, 0, 0},
        {"shape, power 2", 1, 2, true, 0, 2},         {"sphere, power 1", 0, 1, true, 1, 0},
        {"no paint type, power 1", 7, 1, true, 0, 0},
    };
    Vector3 pos{0.0f, 0.0f, -7.8f};
    for (const Case& c : cases) {
        SpherePainterComponent& sphere = *pm().paintSphere.Get();
        DecalPainterComponent& decal = *pm().paintDecal.Get();
        sphere.radius = decal.radius = 9.0f;
        sphere.hardness = decal.hardness = 9.0f;
        int sphereBefore = sphere.marks, decalBefore = decal.marks;
        std::size_t solidBefore = volume().SolidVoxelCount();
        pm().ForceDestroyAtPos(pos, 0.8f, c.power, kSet, static_cast<PaintType>(c.paintType), 1.3f, 0.4f);
        EXPECT_EQ(volume().SolidVoxelCount() < solidBefore, c.carves) << c.what;
        EXPECT_EQ(sphere.marks - sphereBefore, c.sphereMarks) << c.what;
        EXPECT_EQ(decal.marks - decalBefore, c.decalMarks) << c.what;
        bool usesSphere = c.paintType == 0, usesDecal = c.paintType == 1;
        EXPECT_FLOAT_EQ(sphere.radius, usesSphere ? 1.3f : 9.0f) << c.what;
        EXPECT_FLOAT_EQ(sphere.hardness, usesSphere ? 0.4f : 9.0f) << c.what;
        EXPECT_FLOAT_EQ(decal.radius, usesDecal ? 1.3f : 9.0f) << c.what;
        EXPECT_FLOAT_EQ(decal.hardness, usesDecal ? 0.4f : 9.0f) << c.what;
        pos = Euler(0, 40, 0) * pos;  // a fresh spot each time
    }
}

// A strong hit drills 2 % of the way to the centre per frame, starting in the frame of the hit; a
// weak one carves at once where it landed.
TEST_F(PlayFixture, DestroyAtPosDrillsInTwoPercentStepsOneFrameEach) {
    const float r = 1.0f;
    Vector3 weak{0.0f, 8.0f, 0.0f};
    pm().DestroyAtPos(weak, r, 1, kSet, PaintType::PaintShape, 1.2f, 1.0f);
    EXPECT_NEAR(RockDepthAlong(volume(), weak * 1.2f), 8.0f - r, 0.06f)
        << "power 1 carves at once, at the hit";

    Vector3 strong{8.0f, 0.0f, 0.0f};
    int marksBefore = pm().paintDecal->marks;
    pm().DestroyAtPos(strong, r, 3, kSet, PaintType::PaintShape, 1.2f, 1.0f);
    for (int step = 1; step <= 4; ++step) {
        float deepest = 8.0f * (1.0f - 0.02f * static_cast<float>(std::min(step, 3))) - r;
        EXPECT_NEAR(RockDepthAlong(volume(), strong * 1.2f), deepest, 0.06f) << "after step " << step;
        game->Frames(1);
    }
    EXPECT_EQ(pm().paintDecal->marks - marksBefore, 3) << "one mark per step";
}

TEST_F(PlayFixture, ACarveEmptiesRockAndTheRebuiltHullLinesTheHole) {
    std::size_t solid = volume().SolidVoxelCount();
    std::size_t triangles = volume().TriangleCount();
    ASSERT_GT(triangles, 0u);
    Vector3 pos{0.0f, 0.0f, -7.8f};
    const float r = 2.0f;
    pm().ForceDestroyAtPos(pos, r, 1, kSet, PaintType::PaintSphere, 2.0f, 1.0f);
    EXPECT_LT(volume().SolidVoxelCount(), solid);
    EXPECT_GT(volume().SignedDistance(pos + Vector3{0, 0, 1.5f}), 0.0f) << "below the old surface is now air";
    game->Frames(1);
    int inHole = 0;
    volume().ForEachMesh([&](const ChunkMesh& m) {
        for (const auto& v : m.positions)
            if (glm::length(Vector3(v) - pos) < r + 0.1f && glm::length(Vector3(v)) < 7.3f) ++inHole;
    });
    EXPECT_GT(inHole, 100) << "the crater's floor and walls are hull";
}

TEST_F(PlayFixture, ResetRestoresTheVeryVolumeOfAFreshPlanet) {
    std::vector<float> fresh = volume().Densities();
    std::size_t freshTriangles = volume().TriangleCount();
    for (int i = 0; i < 4; ++i)
        pm().ForceDestroyAtPos(Euler(0, 90.0f * static_cast<float>(i), 0) * Vector3{0, 0, -7.8f}, 2.0f, 2,
                               kSet, PaintType::PaintSphere, 2.0f, 1.0f);
    game->Frames(1);
    ASSERT_NE(volume().Densities(), fresh);
    pm().ResetPlanet(pm().currentPlanet);
    EXPECT_EQ(volume().Densities(), fresh);
    game->Frames(1);
    EXPECT_EQ(volume().TriangleCount(), freshTriangles);
    const float now = static_cast<float>(game->world().time().time);
    for (float mark : pm().last_mark_spawns) EXPECT_GT(now - mark, 1000.0f) << "every cool-down is over";
}

// A strong hit drills on over several frames; it goes on while the planet is hidden at home, but
// never into a planet brought by a reset or a switch.
TEST_F(PlayFixture, ADrillEndsWithThePlanetItStruck) {
    struct Case {
        const char* what;
        std::function<void(PlanetMgr&)> act;
        bool drillsOn;
    } cases[] = {
        {"reset", [](PlanetMgr& p) { p.ResetPlanet(p.currentPlanet); }, false},
        {"switch", [](PlanetMgr& p) { p.SwitchPlanet(2); }, false},
        {"home", [](PlanetMgr& p) { p.BackToHome(); }, true},
    };
    for (const Case& c : cases) {
        if (!pm().IsInGameplay()) pm().EnterGameplay();
        pm().ResetPlanet(pm().currentPlanet);
        pm().DestroyAtPos(Vector3{0.0f, 0.0f, -7.8f}, 1.5f, 40, kSet, PaintType::PaintShape, 1.2f, 1.0f);
        game->Frames(1);
        c.act(pm());
        std::vector<float> after = volume().Densities();
        game->Frames(10);
        EXPECT_EQ(volume().Densities() != after, c.drillsOn) << c.what;
    }
}

// The volume goes where its object goes: with the planet blown away to (500, 500, 500), a hit at
// the origin finds nothing; the same hit at the planet's new place carves it.
TEST_F(PlayFixture, CarvesAreInWorldSpaceSoAFarAwayPlanetIsUntouchedAtTheOrigin) {
    GameObject& planet = *pm().targetPlanet.Get();
    planet.transform().SetPosition(PlanetMgr::kExplodedPlanetPos);
    std::size_t solid = volume().SolidVoxelCount();
    Vector3 hit{0.0f, 0.0f, -7.8f};
    pm().ForceDestroyAtPos(hit, 2.0f, 3, kSet, PaintType::PaintShape, 1.2f, 1.0f);
    pm().DestroyAtPos(hit, 2.0f, 1, kSet, PaintType::PaintShape, 1.2f, 1.0f);
    EXPECT_EQ(volume().SolidVoxelCount(), solid);
    pm().ForceDestroyAtPos(PlanetMgr::kExplodedPlanetPos + hit, 2.0f, 1, kSet, PaintType::PaintShape, 1.2f,
                           1.0f);
    EXPECT_LT(volume().SolidVoxelCount(), solid);

    // Drilling heads for the planet wherever it is now.
    Vector3 far = PlanetMgr::kExplodedPlanetPos + Vector3{8.0f, 0.0f, 0.0f};
    Vector3 start = far;
    pm().DestroyAtPos(far, 1.0f, 2, kSet, PaintType::PaintShape, 1.2f, 1.0f);
    game->Frames(2);
    float expected = 8.0f * (1.0f - 0.04f) - 1.0f;
    EXPECT_NEAR(RockDepthAlong(volume(), start + Vector3{2.0f, 0, 0}, PlanetMgr::kExplodedPlanetPos),
                expected, 0.06f);

    pm().ResetPlanet(pm().currentPlanet);
    EXPECT_EQ(planet.transform().position(), Vector3{0.0f}) << "a reset brings the planet back";
}

TEST_F(PlayFixture, TheLaserBurnsWhereItPointsAndSparksAtTheHit) {
    GameObject& laser = *pm().laserWeapon.Get();
    laser.transform().SetPosition({0.0f, 0.0f, -30.0f});
    laser.transform().SetRotation(kQuaternionIdentity);
    std::size_t solid = volume().SolidVoxelCount();
    int marks = pm().paintDecal->marks;
    pm().LaserDestroy();
    EXPECT_LT(volume().SolidVoxelCount(), solid);
    EXPECT_EQ(pm().paintDecal->marks, marks + 1);
    EXPECT_FLOAT_EQ(pm().paintDecal->radius, 1.2f);
    EXPECT_EQ(game->ActiveInPool("base explosion"), 1);

    // Pointing away from the planet, or at home where the planet's volume is hidden, hits nothing.
    laser.transform().SetRotation(Euler(0, 180, 0));
    solid = volume().SolidVoxelCount();
    pm().LaserDestroy();
    pm().BackToHome();
    laser.transform().SetRotation(kQuaternionIdentity);
    pm().LaserDestroy();
    EXPECT_EQ(volume().SolidVoxelCount(), solid);
    EXPECT_EQ(game->ActiveInPool("base explosion"), 1) << "no new spark without a hit";
    game->Seconds(1.0f);
    EXPECT_EQ(game->ActiveInPool("base explosion"), 0) << "the spark went back to the pool by itself";
}

// Regrowth adds rock above the planet's top, a few seconds after it is started and then again and
// again; never before the first wait of at least 3 + 1 seconds.
TEST_F(PlayFixture, ReviveRegrowsRockFromTheTopAfterItsFirstWait) {
    Vector3 top{0.0f, 7.9f, 0.0f};
    pm().ForceDestroyAtPos(top, 3.0f, 1, kSet, PaintType::PaintSphere, 3.0f, 1.0f);
    std::size_t carved = volume().SolidVoxelCount();
    pm().StartRevive();
    game->Seconds(3.9f);
    EXPECT_EQ(volume().SolidVoxelCount(), carved);
    game->Seconds(3.2f);
    EXPECT_GT(volume().SolidVoxelCount(), carved);
    EXPECT_LT(volume().SignedDistance(top), 0.0f) << "the crater at the top has grown back";
}

// A shield between the laser and the planet takes the beam's damage, and the planet is spared; the
// hit still sparks.
struct ShieldStandIn : BaseWeaponController {
    VELMORA_COMPONENT(ShieldStandIn, BaseWeaponController)
  public:
    std::vector<float> taken;
    void TakeDamage(float amount) override { taken.push_back(amount); }
};

TEST_F(PlayFixture, TheLaserOnAShieldDamagesItAndCarvesNothing) {
    GameObject* shield = game->world().CreateObject("shield bubble");
    shield->SetTag(Tags::Shield);
    shield->SetLayer(GameLayers::Shield);
    shield->transform().SetPosition({0.0f, 0.0f, -16.0f});
    shield->AddComponent<SphereCollider>()->radius = 1.0f;
    auto* ship = shield->AddComponent<ShieldStandIn>();
    game->Frames(1);

    GameObject& laser = *pm().laserWeapon.Get();
    laser.transform().SetPosition({0.0f, 0.0f, -30.0f});
    laser.transform().SetRotation(kQuaternionIdentity);
    std::size_t solid = volume().SolidVoxelCount();
    pm().LaserDestroy();
    EXPECT_EQ(ship->taken, (std::vector<float>{3.0f}));
    EXPECT_EQ(volume().SolidVoxelCount(), solid);
    EXPECT_EQ(game->ActiveInPool("base explosion"), 1);
}

}  // namespace
