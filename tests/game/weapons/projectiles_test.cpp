// The projectile weapons in the running game, on the real planet: each one launched the way the
// deployment loop launches it carves the rock (or damages a shield in its way) and everything it
// spawned goes back to the pool; the small rocket's path, the bomb's fuse and the rocks' drilling.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/audio_source.h"
#include "engine/ui/rect_transform.h"
#include "game/weapons/AsteroidController.h"
#include "game/weapons/ElectricBomb.h"
#include "game/weapons/ElectricExplosionEffect.h"
#include "game/weapons/RocketController.h"
#include "tests/game/weapons/projectile_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Measured from the planet's centre, not from its surface: the launch point is the unit direction
// times this.
constexpr float kLaunchHeight = 18.0f;
constexpr float kBigRocketSpeed = 7.5f;

using Launch = void (*)(GameObject& weapon, Vector3 target);

// The big rocket is flown by its rigid body alone, so the launch sets the velocity itself. The
// turn comes first because forward() is read from it, and both velocities are cleared because a
// pooled clone can still carry those of its last flight.
void LaunchBigRocket(GameObject& w, Vector3 target) {
    w.transform().LookAt(target);
    auto* body = w.GetComponent<Rigidbody>();
    body->velocity = Vector3{0.0f};
    body->angularVelocity = Vector3{0.0f};
    body->velocity = w.transform().forward() * kBigRocketSpeed;
}
void LaunchSmallRocket(GameObject& w, Vector3 target) {
    w.GetComponent<RocketController>()->FlyToTarget(target, Vector3{0.25f, 0.1f, 0.0f});
}
void ThrowBomb(GameObject& w, Vector3 target) {
    w.GetComponent<ElectricBomb>()->FlyToTarget(target);
}
void SendMeteorite(GameObject& w, Vector3 target) {
    w.GetComponent<AsteroidController>()->SetVelocity(target);
}
// The pace is drawn at random around the rock's own speed, so the launch checks its range instead
// of one value; the 1e-4 allows for rounding in the magnitude.
void SendShowerRock(GameObject& w, Vector3 target) {
    auto& rock = *w.GetComponent<AsteroidController>();
    rock.SetRandomVelocity(target);
    float pace = Magnitude(w.GetComponent<Rigidbody>()->velocity);
    EXPECT_GE(pace, rock.speed + AsteroidController::kShowerSlower - 1e-4f);
    EXPECT_LE(pace, rock.speed + AsteroidController::kShowerFaster + 1e-4f);
}

// One weapon and how to launch it. shieldDamage is compared only in the shielded run, so it goes
// unread in rows where alsoAgainstShield is false. The nine rows give nine launches at the planet
// and five at a shield, fourteen in all.
struct Case {
    PrefabName prefab;
    Launch launch;
    float shieldDamage;
    bool alsoAgainstShield;
};

const Case kCases[] = {
    {PrefabName::BigRocket, LaunchBigRocket, GameConfig::Damage_Missile, true},
    {PrefabName::SmallRocket, LaunchSmallRocket, GameConfig::Damage_SmallRocket, true},
    {PrefabName::ElectricBomb, ThrowBomb, GameConfig::Damage_Bomb, true},
    {PrefabName::Asteroid1, SendMeteorite, GameConfig::Damage_Meteorite, true},
    {PrefabName::Asteroid2, SendMeteorite, GameConfig::Damage_Meteorite, false},
    {PrefabName::Asteroid3, SendMeteorite, GameConfig::Damage_Meteorite, false},
    {PrefabName::SmallMeteorite1, SendShowerRock, GameConfig::Damage_Meteorite, true},
    {PrefabName::SmallMeteorite2, SendShowerRock, GameConfig::Damage_Meteorite, false},
    {PrefabName::SmallMeteorite3, SendShowerRock, GameConfig::Damage_Meteorite, false},
};

struct Projectiles : ProjectileGame {
    // Clones of every template but the sounds (their copies finish on the clip's own clock) and the
    // screens (the home screen stays shown).
    int LiveClones() {
        int n = 0;
        // The components are looked up on the template, so a pool is counted or left out as a
        // whole.
        for (auto& [prefab, pool] : SimplePool::pools(world()).pools)
            if (!prefab->GetComponent<AudioSource>() && !prefab->GetComponent<RectTransform>())
                n += pool->ActiveCount();
        return n;
    }
};

TEST_F(Projectiles, EachCarvesThePlanetOrHitsTheShieldInItsWayAndGoesBackToThePool) {
    ASSERT_EQ(LiveClones(), 0);
    Vector3 up = Normalized(Vector3{0.2f, 0.3f, -1.0f});
    for (const Case& c : kCases) {
        for (bool shielded : {false, true}) {
            if (shielded && !c.alsoAgainstShield) continue;
            SCOPED_TRACE(std::string(PrefabsMgr::PathOf(c.prefab)) +
                         (shielded ? " at a shield" : " at the planet"));
            // Solid() is read after the reset and a frame, which makes it the baseline of this run
            // alone, whatever earlier runs carved.
            pm().ResetPlanet(pm().currentPlanet);
            game->Frames(1);
            // The weapon starts 18 from the centre and the shield sits at 13 on the same line with
            // a radius of 1.2, so its outer face, at about 14.2, is met before the rock.
            // SurfaceBelow samples the voxels only, so the target still lies on the planet behind
            // it.
            ShieldStandIn* ship = shielded ? PlaceShield(up * 13.0f) : nullptr;
            Vector3 target = SurfaceBelow(up * kLaunchHeight);
            std::size_t before = Solid();

            TemplateRef t = Prefab(c.prefab);
            ASSERT_TRUE(t);
            GameObject* weapon = SimplePool::Spawn(t, up * kLaunchHeight, kQuaternionIdentity);
            ASSERT_NE(weapon, nullptr);
            EXPECT_EQ(weapon->layer(), GameLayers::Weapon);
            c.launch(*weapon, target);

            // The pool hides a clone instead of destroying it, so the pointer can still be read
            // after the weapon is spent.
            ASSERT_TRUE(RunUntil([&] { return !weapon->activeSelf(); }, 8.0f))
                << "it reached what it aimed at";
            EXPECT_TRUE(RunUntil([&] { return LiveClones() == 0; }, 6.0f))
                << "its explosions despawn themselves";
            game->Frames(1);
            if (shielded) {
                // Comparing the whole list also proves that the shield was hit exactly once.
                EXPECT_EQ(ship->damage, std::vector<float>{c.shieldDamage});
                EXPECT_EQ(Solid(), before) << "the planet behind the shield is untouched";
                // The shield stands on the line that the next run uses, so it has to go first.
                world().Destroy(ship->gameObject());
            } else {
                EXPECT_LT(Solid(), before);
                // SurfaceBelow returned a point with a negative distance, just inside the rock.
                // Zero or more at the same point means that this very spot was carved, not just
                // some rock elsewhere.
                EXPECT_GE(volume().SignedDistance(target), 0.0f) << "the spot it struck is open now";
            }
        }
    }
}

// Distance of p from the line through a and b.
float OffLine(Vector3 p, Vector3 a, Vector3 b) {
    // Takes away the part of v that runs along the line and measures what is left. With a at the
    // origin, b at (10, 0, 0) and p at (3, 4, 0), the part along is 3 and the result is 4. The
    // points a and b must differ, or the line has no direction.
    Vector3 d = Normalized(b - a);
    Vector3 v = p - a;
    return Magnitude(v - d * Dot(v, d));
}

TEST_F(Projectiles, ASmallRocketFliesStraightWithoutACurveAndBendsOutWithOne) {
    struct Flight {
        Vector3 curve;
        bool straight;
    };
    for (Flight f : {Flight{Vector3{0.0f}, true}, Flight{Vector3{0.35f, 0.0f, 0.0f}, false}}) {
        SCOPED_TRACE(f.straight ? "no curve" : "a curve");
        pm().ResetPlanet(pm().currentPlanet);
        game->Frames(1);
        Vector3 from{0.0f, 0.0f, -20.0f};
        Vector3 target = SurfaceBelow(from);
        GameObject* rocket = SimplePool::Spawn(Prefab(PrefabName::SmallRocket), from, kQuaternionIdentity);
        rocket->GetComponent<RocketController>()->FlyToTarget(target, f.curve);
        float widest = 0.0f;
        // The limit of 100 is the world's clock, not a length of flight. It ends the loop for a
        // rocket that never lands, and the check on activeSelf below then reports it.
        while (rocket->activeSelf() && world().time().time < 100.0) {
            Vector3 at = rocket->transform().position();
            widest = std::max(widest, OffLine(at, from, target));
            if (f.straight && Distance(at, from) > 0.5f) {
                EXPECT_GT(Dot(rocket->transform().forward(), Normalized(target - from)), 0.999f)
                    << "it faces along its flight";
            }
            // The curve's x is positive, so the path may swing to +x but not cross to the other
            // side, apart from rounding.
            if (f.curve.x > 0.0f) {
                EXPECT_GE(at.x, -1e-3f) << "it bends to its own side";
            }
            game->Frames(1);
        }
        EXPECT_FALSE(rocket->activeSelf());
        if (f.straight)
            EXPECT_LT(widest, 1e-3f);
        else
            EXPECT_GT(widest, 0.3f);
    }
}

TEST_F(Projectiles, ASmallRocketThatMissesFliesOffIntoSpaceAndDestroysNothing) {
    Vector3 from{0.0f, 0.0f, -20.0f};
    // This path runs square to the line towards the centre, so the rocket is closest to the planet
    // at its start, 20 away, and moves outward from there.
    Vector3 wide{20.0f, 0.0f, -20.0f};  // well beside the planet
    std::size_t before = Solid();
    GameObject* rocket = SimplePool::Spawn(Prefab(PrefabName::SmallRocket), from, kQuaternionIdentity);
    rocket->GetComponent<RocketController>()->FlyToTarget(wide, Vector3{0.0f});
    ASSERT_TRUE(RunUntil([&] { return Distance(rocket->transform().position(), wide) < 0.05f; }, 5.0f));
    // The heading is taken as the rocket passes its target, because the place where it ends is
    // worked out from it: that direction times kFlyAwayDistance, counted from the world's origin
    // and not from the target.
    Vector3 heading = Normalized(rocket->transform().forward());
    float farthest = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The distance is noted before the test for the end, so the last position counts too.
            farthest = std::max(farthest, Magnitude(rocket->transform().position()));
            return !rocket->activeSelf();
        },
        10.0f));
    EXPECT_NEAR(farthest, RocketController::kFlyAwayDistance, 0.05f);
    EXPECT_NEAR(Distance(rocket->transform().position(), heading * RocketController::kFlyAwayDistance), 0.0f,
                0.05f);
    EXPECT_EQ(Solid(), before);
}

TEST_F(Projectiles, TheBombCarvesOnItsFirstTouchOnlyAndDetonatesThreeSecondsLater) {
    Vector3 from{0.0f, 0.0f, -16.0f};
    Vector3 target = SurfaceBelow(from);
    std::size_t before = Solid();
    GameObject* bomb = SimplePool::Spawn(Prefab(PrefabName::ElectricBomb), from, kQuaternionIdentity);
    auto& b = *bomb->GetComponent<ElectricBomb>();
    b.FlyToTarget(target);
    // The flag drops on the first touch, and RunUntil looks after each frame, so the landing time
    // is known to within a frame. The fuse check below allows 0.03 s for that.
    ASSERT_TRUE(RunUntil([&] { return !b.isFirstTrigger; }, 3.0f)) << "it lands";
    double landed = world().time().time;
    std::size_t afterTouch = Solid();
    EXPECT_LT(afterTouch, before) << "a small crater where it landed";
    EXPECT_LT(Magnitude(bomb->GetComponent<Rigidbody>()->velocity), 1.0f) << "it stops there";

    // This is the explosion's template, the key under which Active() finds its pool.
    GameObject* blast = b.explosionEffect.Get();
    ASSERT_TRUE(RunUntil([&] { return !bomb->activeSelf(); }, 3.5f));
    EXPECT_NEAR(world().time().time - landed, ElectricBomb::kFuseSeconds, 0.03);
    // The bomb has just been despawned and its blast has not eaten anything yet, so a difference
    // here could only come from the bomb itself.
    EXPECT_EQ(Solid(), afterTouch) << "lying on the rock it carves no more until it goes off";
    ASSERT_EQ(Active(blast), 1);
    EXPECT_TRUE(RunUntil([&] { return Active(blast) == 0; }, 3.0f));
    game->Frames(1);
    EXPECT_LT(Solid(), afterTouch) << "the detonation eats into the planet";
    EXPECT_GE(volume().SignedDistance(bomb->transform().position()), 0.0f);
}

TEST_F(Projectiles, ABombTakenBackBeforeItsFuseEndsNeverGoesOffOnItsNextThrow) {
    Vector3 from{0.0f, 0.0f, -16.0f};
    GameObject* bomb = SimplePool::Spawn(Prefab(PrefabName::ElectricBomb), from, kQuaternionIdentity);
    auto& b = *bomb->GetComponent<ElectricBomb>();
    b.FlyToTarget(SurfaceBelow(from));
    ASSERT_TRUE(RunUntil([&] { return !b.isFirstTrigger; }, 3.0f));
    // The reset takes the bomb back in the middle of its fuse, as the next line confirms.
    pm().ResetPlanet(pm().currentPlanet);
    ASSERT_FALSE(bomb->activeSelf());

    // The same clone, thrown again far from anything: it is still falling when the old fuse ends.
    GameObject* again =
        SimplePool::Spawn(Prefab(PrefabName::ElectricBomb), {0, 60, -60}, kQuaternionIdentity);
    // The test means something only if the pool hands out the same clone, since the old fuse
    // belonged to that one.
    ASSERT_EQ(again, bomb);
    EXPECT_TRUE(b.isFirstTrigger);
    // FlyToTarget is not called this time, so a detonation could only come from the first throw.
    // The wait is longer than a whole fuse, and so longer than what was left of the old one.
    game->Seconds(ElectricBomb::kFuseSeconds + 0.5f);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(Active(b.explosionEffect.Get()), 0);
}

TEST_F(Projectiles, AnElectricExplosionTakenBackStopsEatingThePlanet) {
    Vector3 at = SurfaceBelow({0.0f, 0.0f, -16.0f});
    // The explosion is spawned straight from the template that the bomb refers to, so no bomb has
    // to land first.
    GameObject* blast = SimplePool::Spawn(
        Prefab(PrefabName::ElectricBomb).Get()->GetComponent<ElectricBomb>()->explosionEffect, at,
        kQuaternionIdentity);
    std::size_t before = Solid();
    game->Frames(5);
    EXPECT_LT(Solid(), before) << "it eats the rock while it grows";
    pm().ResetPlanet(pm().currentPlanet);
    ASSERT_FALSE(blast->activeSelf());
    // The reset changes the amount of rock, so the count that must hold is taken after it.
    std::size_t reset = Solid();
    game->Frames(30);
    EXPECT_EQ(Solid(), reset);
}

TEST_F(Projectiles, AHeavyRockDrillsOnOverTheFramesAfterItsImpact) {
    Vector3 from{0.0f, 0.0f, -16.0f};
    Vector3 target = SurfaceBelow(from);
    GameObject* rock = SimplePool::Spawn(Prefab(PrefabName::Asteroid1), from, kQuaternionIdentity);
    auto& a = *rock->GetComponent<AsteroidController>();
    // With a power of 1 there would be a single carve and no drilling on to see.
    ASSERT_GT(a.power, 1);
    ASSERT_NE(a.trModel, nullptr);
    Quaternion spin = a.trModel->localRotation();
    a.SetVelocity(target);
    game->Frames(1);
    EXPECT_GT(AngleBetween(spin, a.trModel->localRotation()), 0.0f) << "the rock tumbles as it flies";

    std::size_t before = Solid();
    ASSERT_TRUE(RunUntil([&] { return !rock->activeSelf(); }, 4.0f));
    // The list starts with the rock in flight and at its despawn, then gains power + 1 frames.
    // With a power of 3 that makes six counts and five steps: three must fall, and the last must
    // be level to show that the drilling has ended.
    std::vector<std::size_t> counts{before, Solid()};
    for (int i = 0; i < a.power + 1; ++i) {
        game->Frames(1);
        counts.push_back(Solid());
    }
    int carvingFrames = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) carvingFrames += counts[i] < counts[i - 1] ? 1 : 0;
    EXPECT_EQ(carvingFrames, a.power) << "one carve a frame, each deeper than the last";
    EXPECT_EQ(counts.back(), counts[counts.size() - 2]) << "and then it stops";
}

}  // namespace
