// The two creatures in the whole game run headless on the real planet: the space worm's flight,
// bones and carving, and the twin dragon's flight, body pose and beams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/screen.h"
#include "engine/rig/rig.h"
#include "engine/scene/audio_source.h"
#include "engine/scene/physics_components.h"
#include "game/objects/PrefabsMgr.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/LaserController.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/SpaceWormController.h"
#include "game/weapons/TwinDragonController.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The shield ship's part in these tests: a weapon that remembers the damage dealt to it.
class ShieldStandIn : public BaseWeaponController {
    VELMORA_COMPONENT(ShieldStandIn, BaseWeaponController)
  public:
    std::vector<float> damage;
    void TakeDamage(float _damage) override { damage.push_back(_damage); }
};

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
    void Heat() override { planet_.Heat(); }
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
    EXPECT_EQ(g.ActiveInPool("SpaceWorm"), 0);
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

// Touching (0, 0, -10) starts the dragon 40 units out on that side; it dives in along the negative z
// axis, bends into the first of 6 to 8 arcs over the 11.5 sphere and leaves 35 units out. Its body
// is laid out by the pose table for the flight, and its back faces the sky as it turns in.
TEST_F(CreaturesTest, TheDragonsFlightPathAndBodyPose) {
    TemplateRef prefab = Prefab(PrefabName::MachineDragon);
    std::vector<int> arcsSeen(10, 0);
    for (int flight = 0; flight < 40; ++flight) {
        SCOPED_TRACE(flight);
        GameObject* obj = SimplePool::Spawn(prefab, {0, 5, -20}, kQuaternionIdentity);
        auto& dragon = *obj->GetComponent<TwinDragonController>();
        bool flipsBefore = g.world().log().Contains("flip");
        dragon.StartMove({0, 0, -10});
        Transform& t = obj->transform();
        ASSERT_LT(Distance(t.position(), {0, 0, -40}), 1e-4f);

        const std::vector<Vector3>& w = dragon.wayPoints;
        ASSERT_GE(w.size(), 4u + 6u + 1u);
        EXPECT_LT(Distance(w[0], {0, 0, -35}), 1e-4f);
        EXPECT_LT(Distance(w[1] - 2.0f * Normalized(w[4] - w[3]), {0, 0, -25}), 1e-4f) << "bent";
        EXPECT_LT(Distance(w[2] - 2.0f * Normalized(w[3] - w[4]), {0, 0, -17}), 1e-4f) << "bent";
        EXPECT_LT(Distance(w[3], {0, 0, -11.5f}), 1e-4f);
        for (std::size_t i = 4; i + 1 < w.size(); ++i) EXPECT_NEAR(Magnitude(w[i]), 11.5f, 1e-3f) << i;
        EXPECT_LT(Distance(w.back(), Normalized(w[w.size() - 2]) * 35.0f), 1e-3f) << "the departure";
        ASSERT_GE(dragon.arcCount, 0);
        ASSERT_LT(dragon.arcCount, 10);
        ++arcsSeen[static_cast<std::size_t>(dragon.arcCount)];

        // Right axis across the turn into the first arc, rolled over when that left its back down.
        Vector3 ahead = w[4] - w[3];
        Vector3 right = Normalized(Cross(ahead, w[3] - w[2]));
        EXPECT_GT(std::abs(Dot(t.right(), right)), 0.999f);
        EXPECT_LE(Angle(ahead, t.up()), 90.0f + 1e-3f);
        if (Dot(t.right(), right) < 0.0f) {
            EXPECT_TRUE(g.world().log().Contains("flip"));
        } else if (!flipsBefore) {
            EXPECT_FALSE(g.world().log().Contains("flip"));
        }

        ASSERT_GE(dragon.trBodys.size(), 31u) << "a long body";
        struct Pose {
            std::size_t segment;
            Vector3 at;
        };
        for (Pose p : {Pose{0, {0, -0.1f, 0.15f}}, Pose{2, {0, -0.1f, 0.15f}}, Pose{3, {0, -0.1f, 0.024f}},
                       Pose{7, {0, -0.1f, 0.024f}}, Pose{8, {0, -0.1f, 0.08f}}, Pose{24, {0, -0.1f, 0.08f}},
                       Pose{25, {0, -0.07f, 0}}, Pose{30, {0, 0.08f, 0}}})
            EXPECT_LT(Distance(dragon.trBodys[p.segment]->localPosition(), p.at), 1e-5f)
                << "segment " << p.segment;
        for (std::size_t i = 1; i < dragon.trBodys.size(); ++i)
            EXPECT_LT(AngleBetween(dragon.trBodys[i]->localRotation(), Euler(-90, 0, 0)), 1e-3f) << i;
        EXPECT_TRUE(obj->GetComponent<BoneChainRig>()->enabled()) << "the rig is back on for the flight";
        SimplePool::Despawn(obj, false);
    }
    EXPECT_GT(arcsSeen[6], 0);
    EXPECT_GT(arcsSeen[7], 0);
    EXPECT_GT(arcsSeen[8], 0);
    EXPECT_EQ(arcsSeen[6] + arcsSeen[7] + arcsSeen[8], 40) << "never 5 or 9";
}

// The heads' beams as the attack animation's events drive them: each carves on its second frame
// and every third after, the left keeps firing once the right is stopped, and a shield in the way
// takes 3 per carving frame while the planet behind it is untouched.
TEST_F(CreaturesTest, TheDragonsBeamsCarveOrHitAShieldUntilTheirEventStopsThem) {
    GameObject* obj = SimplePool::Spawn(Prefab(PrefabName::MachineDragon), {0, 0, -14}, kQuaternionIdentity);
    auto& dragon = *obj->GetComponent<TwinDragonController>();
    ASSERT_NE(dragon.laserHeadLeft, nullptr);
    ASSERT_NE(dragon.laserHeadRight, nullptr);
    ASSERT_NE(dragon.m_animator, nullptr);
    EXPECT_TRUE(dragon.m_animator->HasState("TwinDragon_Attack_1"));
    // Both beams straight down at the planet from 14 units out.
    for (LaserController* beam : {dragon.laserHeadLeft, dragon.laserHeadRight}) {
        Transform& b = *beam->transform();
        b.SetPosition({b.position().x, b.position().y, -14});
        b.SetRotation(LookRotation({0, 0, 1}));
    }
    EXPECT_FALSE(dragon.OnAnimationEvent("NoSuchMethod"));
    EXPECT_TRUE(dragon.OnAnimationEvent("StopLaserHeadLeft")) << "nothing running: nothing happens";

    auto carvesOver = [&](int frames) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            std::size_t before = damage->carves.size();
            g.Frames(1);
            for (std::size_t c = before; c < damage->carves.size(); ++c) at.push_back(f);
        }
        return at;
    };
    // Events arrive in a frame's update; the first beam step runs at once.
    damage->carves.clear();
    ASSERT_TRUE(dragon.OnAnimationEvent("HeadLeftAttack"));
    ASSERT_EQ(damage->carves.size(), 0u) << "no carve on the first frame";
    std::vector<int> left = carvesOver(7);
    EXPECT_EQ(left, (std::vector<int>{1, 4, 7})) << "the beam's 2nd, 5th and 8th frames";
    for (const PlanetHit& hit : damage->carves) {
        EXPECT_FLOAT_EQ(hit.radiusHole, 0.95f);
        EXPECT_EQ(hit.paintType, PaintType::PaintShape);
        EXPECT_FLOAT_EQ(hit.radiusSurface, 1.0f);
        EXPECT_GT(hit.pos.z, -10.0f) << "on the rock in front of the beam, each carve a little deeper";
        EXPECT_LT(hit.pos.z, -4.0f);
    }
    ASSERT_TRUE(dragon.OnAnimationEvent("HeadRightAttack"));
    ASSERT_TRUE(dragon.OnAnimationEvent("StopLaserHeadRight"));
    damage->carves.clear();
    std::vector<int> after = carvesOver(6);
    EXPECT_EQ(after.size(), 2u) << "the left beam goes on alone";
    ASSERT_TRUE(dragon.OnAnimationEvent("StopLaserHeadLeft"));
    damage->carves.clear();
    EXPECT_TRUE(carvesOver(6).empty()) << "both stopped";

    // A shield between the head and the planet.
    GameObject* ship = g.world().CreateObject("ShieldShip");
    ship->transform().SetPosition({dragon.laserHeadLeft->transform()->position().x, 0, -11.5f});
    ship->AddComponent<Rigidbody>()->isKinematic = true;
    auto* standIn = ship->AddComponent<ShieldStandIn>();
    GameObject* shield = g.world().CreateObject("Shield", &ship->transform());
    shield->SetLayer(GameLayers::Shield);
    shield->SetTag(Tags::Shield);
    shield->AddComponent<SphereCollider>()->radius = 1.0f;
    g.Frames(2);
    std::size_t solid = g.volume().SolidVoxelCount();
    ASSERT_TRUE(dragon.OnAnimationEvent("HeadLeftAttack"));
    damage->carves.clear();
    g.Frames(7);
    EXPECT_EQ(standIn->damage, (std::vector<float>{3.0f, 3.0f, 3.0f}));
    EXPECT_TRUE(damage->carves.empty());
    g.Frames(1);
    EXPECT_EQ(g.volume().SolidVoxelCount(), solid) << "the planet behind the shield is untouched";
    SimplePool::Despawn(obj, false);
    g.world().Destroy(ship);
}

// 0 sends the dragon: it winds around the planet, its attack animation fires the beams into the
// rock, and at the end of its path it goes back to the pool.
TEST_F(CreaturesTest, TheDragonWindsAroundThePlanetFiresAndGoesBackToThePool) {
    std::size_t fresh = g.volume().SolidVoxelCount();
    Deploy("0");
    auto* dragon = LastOut<TwinDragonController>(PrefabName::MachineDragon);
    ASSERT_NE(dragon, nullptr) << "0 and a touch on the planet send the dragon";
    GameObject* obj = dragon->gameObject();
    double launched = g.world().time().time;
    double firstAttack = -1.0;
    int framesClose = 0;
    int frames = 0;
    while (obj->activeSelf() && frames < 90 * 120) {
        g.Frames(1);
        ++frames;
        if (firstAttack < 0 && dragon->m_animator->CurrentState() == "TwinDragon_Attack_1")
            firstAttack = g.world().time().time - launched;
        float r = Magnitude(obj->transform().position());
        if (r > 10.5f && r < 12.5f) ++framesClose;
    }
    EXPECT_FALSE(obj->activeSelf()) << "back in the pool at the end of the path";
    EXPECT_EQ(g.ActiveInPool("Cyber Twin Dragon"), 0);
    EXPECT_GE(firstAttack, 9.0 - 0.05);
    EXPECT_LE(firstAttack, 15.0 + 0.05);
    EXPECT_GT(framesClose, frames / 2) << "most of its flight winds close over the surface";
    EXPECT_FALSE(damage->carves.empty()) << "the beams carved";
    g.Frames(1);
    EXPECT_LT(g.volume().SolidVoxelCount(), fresh);
}

}  // namespace

namespace {

// With the creatures every weapon of the bar is there: each one, chosen with its key and deployed once
// on a fresh planet, removes rock and, once it is done, leaves no weapon or effect out of the pool;
// the shield ship carves nothing and stays up to take hits. A weapon whose template is not in this build yet
// says so.
struct WeaponRow {
    const char* key;
    WeaponType weapon;
    std::optional<PrefabName> prefab;  // the template the weapon needs, if any
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WeaponRow& row, std::ostream* os) {
    *os << WeaponTypeName(row.weapon);
}

class EveryWeaponTest : public CreaturesTest, public ::testing::WithParamInterface<WeaponRow> {};

TEST_P(EveryWeaponTest, DeployedOnceItRemovesRockAndReturnsToThePool) {
    const WeaponRow& row = GetParam();
    if (row.prefab && !Prefab(*row.prefab)) {
        std::printf("%s has no template in this build yet\n", WeaponTypeName(row.weapon));
        RecordProperty("not_built_yet", WeaponTypeName(row.weapon));
        return;
    }
    // Pooled clones out, but the sounds' (a sound template is an audio source at its root).
    auto weaponsOut = [&] {
        int out = 0;
        for (auto& [prefab, pool] : SimplePool::pools(g.world()).pools)
            if (!prefab->GetComponent<AudioSource>()) out += pool->ActiveCount();
        return out;
    };
    const int atRest = weaponsOut();  // the screens' own pooled clones
    std::size_t fresh = g.volume().SolidVoxelCount();
    std::size_t least = fresh;
    g.Key(row.key);
    ASSERT_EQ(g.pm().weaponSelected, row.weapon);
    Vector2 at = OnPlanet();
    g.Event(InputEventKind::PointerDown, at.x, at.y);
    if (row.weapon == WeaponType::Laser) g.Seconds(1.0f);  // the laser burns while held
    g.Event(InputEventKind::PointerUp, at.x, at.y);
    if (row.weapon == WeaponType::ShipShield) {
        // The shield stays up over the planet until hits have worn its health away.
        g.Seconds(5.0f);
        EXPECT_GT(weaponsOut(), atRest) << "the shield ship stands guard";
        EXPECT_EQ(g.volume().SolidVoxelCount(), fresh) << "and carves nothing itself";
        return;
    }
    int frames = 0;
    do {
        g.Frames(1);
        least = std::min(least, g.volume().SolidVoxelCount());
    } while (weaponsOut() > atRest && ++frames < 90 * 90);
    EXPECT_EQ(weaponsOut(), atRest) << "every weapon and effect is back in the pool";
    EXPECT_LT(least, fresh) << "rock was removed";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EveryWeaponTest,
    ::testing::Values(WeaponRow{"1", WeaponType::Laser, {}},
                      WeaponRow{"2", WeaponType::BigRocket, PrefabName::BigRocket},
                      WeaponRow{"3", WeaponType::LaserShip1, PrefabName::LaserShip1},
                      WeaponRow{"4", WeaponType::Meteorite, PrefabName::Asteroid1},
                      WeaponRow{"5", WeaponType::SmallRocket, PrefabName::SmallRocket},
                      WeaponRow{"6", WeaponType::LaserShip2, PrefabName::LaserShip2},
                      WeaponRow{"7", WeaponType::ShipShield, PrefabName::ShipShield},
                      WeaponRow{"8", WeaponType::WarShip1, PrefabName::Warship1},
                      WeaponRow{"9", WeaponType::Bomb, PrefabName::ElectricBomb},
                      WeaponRow{"0", WeaponType::MachineDragon, PrefabName::MachineDragon},
                      WeaponRow{"Q", WeaponType::Blackhole, PrefabName::BlackHole},
                      WeaponRow{"W", WeaponType::MeteoriteShower, PrefabName::SmallMeteorite1},
                      WeaponRow{"E", WeaponType::Thunder, {}},
                      WeaponRow{"T", WeaponType::SuperLaserShip, PrefabName::LaserShipDestroyPlanet},
                      WeaponRow{"Y", WeaponType::SpaceWorm, PrefabName::SpaceWorm}),
    [](const ::testing::TestParamInfo<WeaponRow>& param) {
        return std::string(WeaponTypeName(param.param.weapon));
    });

}  // namespace
