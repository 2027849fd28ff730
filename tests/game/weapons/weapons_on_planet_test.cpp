// The weapon bases in the running game, on the real planet: bullets against the planet and a
// shield, shock waves clearing the painted surface, and the templates the bases come with.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "engine/scene/physics_components.h"
#include "game/objects/PrefabsMgr.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/BaseBullet.h"
#include "game/weapons/DebrisController.h"
#include "game/weapons/ShockwaveEffect.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The shield ship's part in these tests: a weapon that remembers the damage dealt to it.
class ShieldStandIn : public BaseWeaponController {
    VELMORA_COMPONENT(ShieldStandIn, BaseWeaponController)
  public:
    // Holds one entry per hit, in order, so a test can check the amount and also that the hit came
    // only once.
    std::vector<float> damage;
    void TakeDamage(float _damage) override { damage.push_back(_damage); }
};

// gtest builds a new fixture for each test, so every test boots its own headless game and the
// holes and paint marks left by one test are not in the next one's planet.
struct WeaponsOnPlanet : ::testing::Test {
    std::unique_ptr<PlanetGame> game;
    void SetUp() override {
        game = std::make_unique<PlanetGame>(PlanetGame::Headless("weapons"));
        // A fatal failure in SetUp makes gtest skip the test body, so the accessors below are not
        // used on a game that did not boot.
        ASSERT_TRUE(game->BootToPlay());
    }
    World& world() { return game->world(); }
    PlanetMgr& pm() { return game->pm(); }
    VoxelVolume& volume() { return game->volume(); }
    // The painter is looked up on every call and dereferenced directly, so paintDecal must be set;
    // the tests read marks, radius and hardness from it to learn what was painted.
    DecalPainterComponent& decal() { return *pm().paintDecal.Get(); }
    TemplateRef Prefab(PrefabName name) { return world().Service<GameMgr>()->prefabMgr->GetPrefab(name); }
};

// Both passes run in the same game, the open shot first. Its hole is still there when the shielded
// bullet flies, which is why the voxel and mark counts are taken afresh inside the loop.
TEST_F(WeaponsOnPlanet, ABulletCarvesWhereItIsOrDamagesTheShieldInItsWay) {
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded ? "a shield in the way" : "straight into the planet");
        GameObject* tpl = world().CreateTemplateObject("TestBullet");
        tpl->SetLayer(GameLayers::Bullet);
        // Without gravity the bullet keeps to the line x = 0, y = 0, on which the shield stands
        // and around which the rock is sampled.
        tpl->AddComponent<Rigidbody>()->useGravity = false;
        auto* trigger = tpl->AddComponent<SphereCollider>();
        trigger->radius = 0.15f;
        trigger->isTrigger = true;
        auto* b = tpl->AddComponent<BaseBullet>();
        b->speed = 15.0f;
        b->explosionEffect = Prefab(PrefabName::BaseEffectExplosion);
        b->power = 1;
        // The two radii differ on purpose: 1.0 is the hole in the rock and 1.3 the painted mark,
        // so a mix-up between them would show in the radius check below.
        b->radiusHole = 1.0f;
        b->radiusSurface = 1.3f;

        ShieldStandIn* ship = nullptr;
        if (shielded) {
            GameObject* root = world().CreateObject("ShieldShip");
            root->transform().SetPosition({0, 0, -14});
            // A kinematic body is not pushed by what hits it, so the shield stays at its place.
            root->AddComponent<Rigidbody>()->isKinematic = true;
            ship = root->AddComponent<ShieldStandIn>();
            // The collider is on this child while the ShieldStandIn is on the root, so the damage
            // has to find its way from the shield up to its parent.
            GameObject* shield = world().CreateObject("Shield", &root->transform());
            shield->SetLayer(GameLayers::Shield);
            shield->SetTag(Tags::Shield);
            // Centred at z = -14 with radius 1, the shield has its near face at z = -15; a bullet
            // of radius 0.15 coming from z = -22 first touches it at about -15.15, inside the 0.6
            // tolerance used below.
            shield->AddComponent<SphereCollider>()->radius = 1.0f;
        }
        // Rock within the hole's reach of the axis the bullet flies along, before the shot.
        std::vector<Vector3> rock;
        // A negative signed distance means the point is inside rock. Only such points are kept,
        // since a point that was already open would prove nothing about the carve.
        for (float z = -9.0f; z < -6.0f; z += 0.1f)
            for (float x : {-0.5f, 0.0f, 0.5f})
                if (volume().SignedDistance({x, 0, z}) < 0.0f) rock.push_back({x, 0, z});
        // With no rock sampled, the loop over the points at the end would pass without checking a
        // thing.
        ASSERT_FALSE(rock.empty());
        std::size_t solidBefore = volume().SolidVoxelCount();
        int marksBefore = decal().marks;

        GameObject* bullet = SimplePool::Spawn(tpl, {0, 0, -22}, kQuaternionIdentity);
        // At 15 units a second and 90 frames a second a frame covers 1/6 unit, so 200 frames allow
        // about 33 units. The sampled rock is only 13 to 16 units from the start.
        for (int i = 0; i < 200 && bullet->activeSelf(); ++i) game->Frames(1);
        ASSERT_FALSE(bullet->activeSelf()) << "the bullet is spent on what it met";
        // A spent bullet is deactivated rather than destroyed, so its last position can still be
        // read here.
        Vector3 at = bullet->transform().position();
        GameObject* burst = SimplePool::GetLastActiveobj(b->explosionEffect.Get());
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->transform().position(), at) << "it bursts where it was";
        game->Frames(1);  // the hull follows the carve

        if (shielded) {
            // Comparing with a whole one-element vector also fails if the bullet hits twice.
            EXPECT_EQ(ship->damage, std::vector<float>{GameConfig::Damame_Bulletwarship});
            EXPECT_NEAR(at.z, -15.0f, 0.6f) << "stopped at the shield";
            EXPECT_EQ(volume().SolidVoxelCount(), solidBefore) << "the planet behind the shield is untouched";
            EXPECT_EQ(decal().marks, marksBefore);
        } else {
            EXPECT_LT(volume().SolidVoxelCount(), solidBefore);
            EXPECT_EQ(decal().marks, marksBefore + 1);
            EXPECT_FLOAT_EQ(decal().radius, 1.3f);
            for (Vector3 p : rock) {
                // The hole has radius 1.0, but only points within 0.8 of its centre are checked,
                // which keeps the test away from the edge of the carve.
                if (Distance(p, at) < 0.8f) {
                    EXPECT_GE(volume().SignedDistance(p), 0.0f) << p.x << "," << p.z;
                }
            }
        }
        if (ship) world().Destroy(ship->gameObject());
    }
}

// The same template is used three times: with its own setting, told not to clear, and with its own
// setting again. Each run counts the frames lived and the frames that cleared.
TEST_F(WeaponsOnPlanet, AShockWaveClearsAGrowingDiscEveryFrameUntilItsTimeIsUp) {
    TemplateRef waveT = Prefab(PrefabName::EffectLaserDestroyShockWave);
    ASSERT_TRUE(waveT);
    Vector3 at{0.0f, 0.0f, -7.8f};
    // One use of the shock wave; how many frames it lived and how many of them cleared.
    auto run = [&](std::optional<bool> clear) {
        GameObject* obj = SimplePool::Spawn(waveT, at, kQuaternionIdentity);
        auto& wave = *obj->GetComponent<ShockwaveEffect>();
        if (clear) wave.isClearSurface = *clear;  // what a spawner decides, right after spawning
        // With these values the disc should grow linearly from 0 to 3 units in half a second.
        wave.timeClear = 0.5f;
        wave.maxRadiusClear = 3.0f;
        int clears = 0, lifeFrames = 0;
        float lastRadius = 0.0f;
        // The cap of 200 frames turns a wave that never ends into a failed check after the loop
        // rather than a hang.
        while (obj->activeSelf() && lifeFrames < 200) {
            // Every clearing first sizes the painter, even when the disc is still too small to
            // reach a texel: a size left unset means this frame did not clear.
            decal().radius = -1.0f;
            game->Frames(1);
            ++lifeFrames;
            bool cleared = decal().radius >= 0.0f;
            // The last frame is judged apart: the wave's time has passed timeClear, so the growth
            // checks below do not apply. It still counts in lifeFrames, which is why clears is
            // expected to be one less.
            if (!obj->activeSelf()) {
                EXPECT_GT(wave.time_temp, wave.timeClear);
                EXPECT_FALSE(cleared) << "the frame it ends on clears nothing";
                break;
            }
            EXPECT_LE(wave.time_temp, wave.timeClear);
            if (!cleared) continue;
            ++clears;
            // For example, after 9 frames of 1/90 s time_temp is 0.1, and the radius should be 3.0
            // * 0.1 / 0.5 = 0.6.
            EXPECT_NEAR(decal().radius, 3.0f * wave.time_temp / 0.5f, 1e-4f);
            EXPECT_GT(decal().radius, lastRadius) << "the disc grows";
            EXPECT_FLOAT_EQ(decal().hardness, ShockwaveEffect::kClearHardness);
            lastRadius = decal().radius;
        }
        EXPECT_FALSE(obj->activeSelf());
        return std::pair{lifeFrames, clears};
    };
    // 0.5 s at 90 frames a second: 45 frames of clearing, then the frame that ends it.
    int marksBefore = decal().marks;
    auto [frames, clears] = run(std::nullopt);
    // The one-frame tolerance is for rounding: 45 added steps of 1/90 s can land just below or
    // just above 0.5.
    EXPECT_NEAR(frames, 46, 1);
    EXPECT_EQ(clears, frames - 1) << "the template's own value clears, once a frame";
    EXPECT_GT(decal().marks, marksBefore) << "the grown disc reaches the painted surface";
    std::tie(frames, clears) = run(false);
    EXPECT_NEAR(frames, 46, 1) << "told not to clear, it still ends on time";
    EXPECT_EQ(clears, 0);
    // The run before set isClearSurface to false on its pooled object. Nothing is set this time,
    // so clearing again shows that the old choice did not stick.
    std::tie(frames, clears) = run(std::nullopt);
    EXPECT_EQ(clears, frames - 1) << "used again and nobody said otherwise: it clears";
}

TEST_F(WeaponsOnPlanet, TheDebrisAndShockWaveTemplatesLeaveWithThePlanet) {
    std::vector<GameObject*> live;
    for (PrefabName name :
         {PrefabName::Debris1, PrefabName::Debris2, PrefabName::EffectLaserDestroyShockWave}) {
        TemplateRef t = Prefab(name);
        ASSERT_TRUE(t) << PrefabsMgr::PathOf(name);
        live.push_back(SimplePool::Spawn(t, {0, 0, -9}, kQuaternionIdentity));
    }
    // The order of live follows the list of names above: 0 and 1 are debris, 2 is the shock wave.
    // The component lookups here depend on it.
    for (int i = 0; i < 2; ++i) live[i]->GetComponent<DebrisController>()->MoveTotarget({0, 0, -30});
    // Ten frames are far less than 100 s, so the wave cannot end on its own and only the reset can
    // put it away.
    live[2]->GetComponent<ShockwaveEffect>()->timeClear = 100.0f;
    game->Frames(10);
    EXPECT_LT(live[0]->transform().position().z, -9.0f) << "debris is on its way";
    // If one of them were already inactive here, the last check would pass without the reset
    // having done anything.
    for (GameObject* o : live) EXPECT_TRUE(o->activeSelf());

    pm().ResetPlanet(pm().currentPlanet);

    // No frame runs after ResetPlanet, so the objects must be inactive as soon as the call
    // returns.
    for (GameObject* o : live) EXPECT_FALSE(o->activeSelf()) << o->name();
}

}  // namespace
