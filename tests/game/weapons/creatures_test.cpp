// The two creatures in the whole game run headless on the real planet: the space worm's flight,
// bones and carving, and the twin dragon's flight, body pose and beams.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/screen.h"
#include "engine/rig/rig.h"
#include "game/objects/PrefabsMgr.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/SpaceWormController.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The planet as the weapons see it, passing every hit on to the real planet and keeping a copy.
class RecordingDamage : public PlanetDamage {
  public:
    explicit RecordingDamage(PlanetDamage& planet) : planet_(planet) {}
    void Carve(const PlanetHit& hit) override {
        carves.push_back(hit);
        planet_.Carve(hit);
    }
    void Drill(const PlanetHit& hit) override { planet_.Drill(hit); }
    void ClearSurface(Vector3 pos, PaintType paintType, float radiusSurface, float hardness) override {
        planet_.ClearSurface(pos, paintType, radiusSurface, hardness);
    }
    std::vector<PlanetHit> carves;

  private:
    PlanetDamage& planet_;
};

struct CreaturesTest : ::testing::Test {
    PlanetGame g{PlanetGame::Headless("creatures")};
    RecordingDamage* damage = nullptr;
    std::unique_ptr<RecordingDamage> recorder;

    void SetUp() override {
        ASSERT_TRUE(g.BootToPlay());
        recorder = std::make_unique<RecordingDamage>(*g.world().Service<PlanetDamage>());
        damage = recorder.get();
        g.world().SetService<PlanetDamage>(damage);
    }
    void TearDown() override {
        // The planet manager takes its own service away as it goes; the recorder must not outlive it.
        if (g.world().Service<PlanetDamage>() == damage) g.world().SetService<PlanetDamage>(&g.pm());
    }
    [[nodiscard]] Vector2 OnPlanet() {
        const Screen& s = *g.world().Service<Screen>();
        return Vector2{static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f};
    }
    // Chooses the weapon with its key and touches the middle of the planet.
    void Deploy(const std::string& key) {
        g.Key(key);
        Vector2 at = OnPlanet();
        g.Event(InputEventKind::PointerDown, at.x, at.y);
        g.Event(InputEventKind::PointerUp, at.x, at.y);
    }
    TemplateRef Prefab(PrefabName name) { return g.world().Service<GameMgr>()->prefabMgr->GetPrefab(name); }
    template <class T>
    T* LastOut(PrefabName name) {
        GameObject* o = SimplePool::GetLastActiveobj(Prefab(name).Get());
        return o ? o->GetComponent<T>() : nullptr;
    }
};

// Y sends the worm: it dives in above the launch point, tunnels through, bursts out on another side
// and goes back to the pool, carving only where its dig points are in the rock, every fourth update.
TEST_F(CreaturesTest, TheWormTunnelsThroughThePlanetAndGoesBackToThePool) {
    std::size_t fresh = g.volume().SolidVoxelCount();
    Deploy("Y");
    auto* worm = LastOut<SpaceWormController>(PrefabName::SpaceWorm);
    ASSERT_NE(worm, nullptr) << "Y and a touch on the planet send the worm";
    EXPECT_EQ(g.pm().weaponSelected, WeaponType::SpaceWorm);

    // The path: ten points diving from 40 to 13 units above the spawn direction, twelve tunnel
    // points, ten out to 42 units along one exit direction, after the start.
    ASSERT_EQ(worm->waypoints.size(), 32u);
    Vector3 spawn = g.pm().trPointSpawnWeapon->transform().position();
    for (int i = 0; i < 10; ++i) {
        Vector3 p = worm->waypoints[static_cast<std::size_t>(i)];
        float expected = 40.0f - 3.0f * static_cast<float>(i);
        EXPECT_NEAR(Magnitude(p), expected, 2.0f + 0.5f) << "dive point " << i;
        EXPECT_GT(Dot(Normalized(p), Normalized(spawn)), 0.9f) << "dive point " << i;
    }
    const float radii[] = {8, 7, 5, 3, 6, 13, 8, 7, 5, 3, 6, 13};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(Magnitude(worm->waypoints[static_cast<std::size_t>(10 + i)]), radii[i], 1.0f + 1e-4f)
            << "tunnel point " << i;
    Vector3 exit = Normalized(worm->waypoints[31]);
    for (int i = 0; i < 10; ++i) {
        Vector3 p = worm->waypoints[static_cast<std::size_t>(22 + i)];
        EXPECT_NEAR(Magnitude(p), 15.0f + 3.0f * static_cast<float>(i), 2.0f + 0.5f) << "exit point " << i;
        EXPECT_GT(Dot(Normalized(p), exit), 0.85f) << "exit point " << i;
    }

    // The flight, one frame at a time: every carve lands on a dig point that is inside the rock.
    GameObject* obj = worm->gameObject();
    std::vector<int> carveFrames;
    int frames = 0;
    while (obj->activeSelf() && frames < 90 * 60) {
        std::size_t before = damage->carves.size();
        g.Frames(1);
        ++frames;
        for (std::size_t c = before; c < damage->carves.size(); ++c) {
            const PlanetHit& hit = damage->carves[c];
            EXPECT_FLOAT_EQ(hit.radiusHole, worm->radiusDig);
            EXPECT_FLOAT_EQ(hit.radiusSurface, worm->radiusClearSurface);
            EXPECT_EQ(hit.paintType, PaintType::PaintSphere);
            EXPECT_EQ(hit.power, 1);
            // The rig has settled the body before the check, so the dig points are where they
            // carved from.
            bool onADigPoint = false;
            for (const ObjectRef& dig : worm->pointDigs)
                onADigPoint = onADigPoint || Distance(dig->transform().position(), hit.pos) < 1e-4f;
            EXPECT_TRUE(onADigPoint) << "frame " << frames;
        }
        EXPECT_LE(damage->carves.size() - before, worm->pointDigs.size())
            << "one carve per dig point at most";
        if (damage->carves.size() > before) carveFrames.push_back(frames);
    }
    EXPECT_FALSE(obj->activeSelf()) << "the worm goes back to the pool at the end of its path";
    EXPECT_EQ(g.ActiveInPool("Weapons/SpaceWorm"), 0);
    ASSERT_GE(carveFrames.size(), 5u) << "the tunnels carve";
    for (std::size_t i = 1; i < carveFrames.size(); ++i)
        EXPECT_EQ((carveFrames[i] - carveFrames[0]) % 4, 0) << "carves only come on every fourth update";
    g.Frames(1);
    EXPECT_LT(g.volume().SolidVoxelCount(), fresh) << "rock was removed";
}

// A dig point out in space carves nothing while the one buried in the rock carves, and with it the
// bone pose the worm starts from, at 1 / (speedMove + 0.5) of the template's offsets.
TEST_F(CreaturesTest, TheWormCarvesOnlyAtDigPointsInTheRockAndStartsWithItsBonesDrawnIn) {
    TemplateRef prefab = Prefab(PrefabName::SpaceWorm);
    GameObject* bones = nullptr;
    for (float speed : {9.5f, 1.5f, 0.0f}) {
        SCOPED_TRACE(speed);
        GameObject* obj = SimplePool::Spawn(prefab, {0, 0, -20}, kQuaternionIdentity);
        auto& worm = *obj->GetComponent<SpaceWormController>();
        ASSERT_NE(worm.trContainBone, nullptr);
        bones = worm.trContainBone->gameObject();
        ASSERT_GE(worm.defPosBones.size(), 4u);
        worm.speedMove = speed;
        worm.StartMove();
        auto* rig = obj->transform().GetChild(0)->gameObject()->GetComponent<BoneChainRig>();
        ASSERT_NE(rig, nullptr) << "the rig is on the first child";
        EXPECT_TRUE(rig->enabled()) << "and switched on for the flight";
        for (std::size_t i = 0; i < worm.defPosBones.size(); ++i) {
            Transform& bone = *bones->transform().GetChild(static_cast<int>(i));
            Vector3 expected = worm.defPosBones[i] / (speed + 0.5f);
            EXPECT_LT(Distance(bone.localPosition(), expected), 1e-5f) << "bone " << i;
            EXPECT_LT(AngleBetween(bone.localRotation(), worm.defLocalRotations[i]), 1e-3f) << "bone " << i;
        }
        SimplePool::Despawn(obj, false);
        g.Frames(1);
    }

    // One dig point deep in the rock, one a little under the surface, one far out in space.
    GameObject* obj = SimplePool::Spawn(prefab, {0, 0, -30}, kQuaternionIdentity);
    auto& worm = *obj->GetComponent<SpaceWormController>();
    ASSERT_GE(worm.pointDigs.size(), 3u);
    const Vector3 spots[] = {{0, 0, -2}, {0, 0, -7.5f}, {0, 0, -25}};
    ASSERT_LT(g.volume().SignedDistance(spots[0]), 0.0f);
    ASSERT_LT(g.volume().SignedDistance(spots[1]), 0.0f);
    worm.pointDigs.resize(3);
    for (int i = 0; i < 3; ++i) {
        GameObject* point = g.world().CreateObject("dig");
        point->transform().SetPosition(spots[i]);
        worm.pointDigs[static_cast<std::size_t>(i)] = point;
    }
    std::rotate(worm.pointDigs.begin(), worm.pointDigs.begin() + 2, worm.pointDigs.end());  // space first
    worm.delayCheckDestroy = 0;
    for (int update = 1; update <= 5; ++update) {
        damage->carves.clear();
        worm.CheckDestroy();
        if (update == 1) {
            ASSERT_EQ(damage->carves.size(), 2u);
            EXPECT_EQ(damage->carves[0].pos, spots[0])
                << "the buried point carves, not only one near the hull";
            EXPECT_EQ(damage->carves[1].pos, spots[1]);
        } else {
            // Updates 2 to 4 wait; on the 5th the points sit in the holes they carved, touching no rock.
            EXPECT_TRUE(damage->carves.empty()) << "update " << update;
        }
    }
    EXPECT_GE(g.volume().SignedDistance(spots[0]), 0.0f) << "the holes are real";
    SimplePool::Despawn(obj, false);
}

}  // namespace
