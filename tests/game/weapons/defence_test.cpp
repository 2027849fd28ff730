// The shield ship, the black hole and the warship in the running game, on the real planet, from
// their real templates: the shield's health under every weapon's blows, the black hole's holes and
// life, the warship's passes, its target object and its firing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/scene/line_renderer.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/weapons/AsteroidController.h"
#include "game/weapons/BlackholeController.h"
#include "game/weapons/ElectricBomb.h"
#include "game/weapons/MissileFollow.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/RocketController.h"
#include "game/weapons/ShipShieldController.h"
#include "game/weapons/Warship1Controller.h"
#include "tests/game/weapons/projectile_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Every hit the planet takes, in order, seen through the damage service the weapons use.
class RecordingPlanet : public PlanetDamage {
  public:
    // Holds the real service without owning it, so that service must outlive the recorder. Whoever
    // installs the recorder also has to put the real one back.
    explicit RecordingPlanet(PlanetDamage* real) : real_(real) {}
    std::vector<PlanetHit> carves;
    // Only carves are kept; drilling, surface clearing and heat pass straight through. The hit is
    // copied before it is forwarded, so the list keeps the order in which the weapons struck.
    void Carve(const PlanetHit& hit) override {
        carves.push_back(hit);
        real_->Carve(hit);
    }
    void Drill(const PlanetHit& hit) override { real_->Drill(hit); }
    void ClearSurface(Vector3 pos, PaintType t, float r, float h) override {
        real_->ClearSurface(pos, t, r, h);
    }
    void Heat() override { real_->Heat(); }

  private:
    PlanetDamage* real_;
};

// Shared helpers for the tests below. The planet's centre is the origin and `up` has length 1, so
// `up * 20.0f` is a point 20 units from the core. Placing everything along this one line puts
// weapon, shield and target rock behind one another.
struct Defence : ProjectileGame {
    const Vector3 up = Normalized(Vector3{0.2f, 0.3f, -1.0f});

    // A shield ship launched the way the deployment loop does, at the spot under `up`.
    ShipShieldController* LaunchShield() {
        GameObject* o = SimplePool::Spawn(Prefab(PrefabName::ShipShield), up * 20.0f, kQuaternionIdentity);
        auto* ship = o ? o->GetComponent<ShipShieldController>() : nullptr;
        if (ship) ship->FlyToTarget(SurfaceBelow(up * 18.0f));
        return ship;
    }
    // Gives back null only when the launch itself fails. A shield that doesn't come up within 8
    // seconds is reported as a failed expectation and the ship is still returned, because a fatal
    // assertion can't be used in a function that returns a value.
    ShipShieldController* RaiseShield() {
        ShipShieldController* ship = LaunchShield();
        if (!ship) return nullptr;
        EXPECT_TRUE(RunUntil([&] { return ship->ShieldUp(); }, 8.0f)) << "the shield comes up";
        return ship;
    }
    Color Tint(ShipShieldController& ship) { return ship.mat_shield->GetColor("_TintColor"); }
    // Looks at root objects only and matches by name, so a target given a parent or another name
    // would drop out of the count.
    int TargetObjects() {
        int n = 0;
        for (GameObject* o : world().RootObjects())
            if (o->name() == "targetMove") ++n;
        return n;
    }
    // Clones ever made of a template, shown or back in the pool.
    int Clones(PrefabName name) {
        // Uses find so that a template that was never spawned counts as 0 and no empty pool is
        // added by asking.
        auto& pools = SimplePool::pools(world()).pools;
        auto it = pools.find(Prefab(name).Get());
        return it == pools.end() ? 0 : it->second->ActiveCount() + it->second->InactiveCount();
    }
};

void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

// Follows one launch through its stages: hidden shield, hover position, sub-ships on their
// anchors, turning container, and last the tint. The geometry is only meaningful once ShieldUp is
// true, so the wait has to stay ahead of it.
TEST_F(Defence, TheShieldShipFliesInRaisesItsShieldAndItsHealthSetsTheTint) {
    ShipShieldController* ship = LaunchShield();
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ship->Health(), 1000.0f);
    EXPECT_FALSE(ship->ShieldUp()) << "hidden until the sub-ships are out";
    EXPECT_FALSE(ship->lineLaser->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return ship->ShieldUp(); }, 8.0f));
    Transform& t = *ship->transform();
    EXPECT_NEAR(Magnitude(t.position()), ShipShieldController::kHoverHeight, 1e-3f);
    EXPECT_GT(Dot(t.forward(), -Normalized(t.position())), 0.999f) << "facing the planet";
    // Each sub-ship sits on its anchor of the shield, and the beam closes the triangle through them.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Distance(ship->subShips[i]->position(), ship->trShield->GetChild(i)->position()), 1e-3f)
            << i;
    ASSERT_EQ(ship->lineLaser->positionCount(), 4);
    // Four points for three sub-ships: `i % 3` maps point 3 back to sub-ship 0. The points are
    // compared with local positions, so line and sub-ships must share the same space.
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(Distance(ship->lineLaser->GetPosition(i), ship->subShips[i % 3]->localPosition()), 1e-2f);
    EXPECT_EQ(ship->lineLaser->GetPosition(3), ship->lineLaser->GetPosition(0)) << "a closed triangle";
    // The container turns steadily, one way, at 4 to 6 degrees per second.
    Quaternion before = ship->trContainSubship->localRotation();
    game->Seconds(1.0f);
    // The inverse of the old rotation times the new one is the turn made in that second. Its angle
    // has no sign, so this measures how far the container turned and not which way. The limits
    // leave half a degree on each side of 4 to 6.
    float turned = glm::degrees(glm::angle(glm::inverse(before) * ship->trContainSubship->localRotation()));
    EXPECT_GE(turned, 3.5f);
    EXPECT_LE(turned, 6.5f);

    // The tint follows the health; at half health it is halfway between the two colours.
    ship->SetHealth(500.0f);
    // 500 of 1000 health is a fraction of 0.5. The break colour is the zero end of the blend and
    // the start colour the full end.
    ExpectColor(ship->currentColorShield, Lerp(ship->colorBreak, ship->colorStart, 0.5f));
    // Both waits compare the red channel alone, and exactly. They can tell the flicker from the
    // normal tint only while those two colours differ in red.
    EXPECT_TRUE(RunUntil([&] { return Tint(*ship).r == ship->colorShield_Off.r; }, 8.0f)) << "it flickers";
    EXPECT_TRUE(RunUntil([&] { return Tint(*ship).r == ship->currentColorShield.r; }, 1.0f))
        << "and comes back to the tint of its health";
}

// One shield takes all the blows in turn. `health` is moved on after each blow so every difference
// is a single hit, while `solid` is read once and kept, so rock lost at one step would also fail
// the later checks.
TEST_F(Defence, EveryWeaponsBlowCostsTheShieldItsDamageAndLeavesThePlanetAlone) {
    struct Row {
        PrefabName prefab;
        float damage;
    };
    const Row rows[] = {{PrefabName::SmallRocket, GameConfig::Damage_SmallRocket},
                        {PrefabName::BigRocket, GameConfig::Damage_Missile},
                        {PrefabName::Asteroid1, GameConfig::Damage_Meteorite},
                        {PrefabName::SmallMeteorite2, GameConfig::Damage_Meteorite},
                        {PrefabName::ElectricBomb, GameConfig::Damage_Bomb}};
    ShipShieldController* ship = RaiseShield();
    ASSERT_NE(ship, nullptr);
    Vector3 target = SurfaceBelow(up * 18.0f);
    std::size_t solid = Solid();
    float health = ship->Health();
    // The plain laser, every frame its ray meets the shield.
    GameObject* laser = pm().laserWeapon.Get();
    ASSERT_NE(laser, nullptr);
    laser->SetActive(true);
    laser->transform().SetPosition(up * 16.0f);
    laser->transform().SetForward(-up);
    game->Frames(1);
    // Called by hand once, so the shield loses one frame's worth of laser damage. The starting
    // health was read before the frame above, which therefore must not cost the shield anything
    // itself.
    pm().LaserDestroy();
    EXPECT_FLOAT_EQ(health - ship->Health(), GameConfig::Damage_Laser);
    health = ship->Health();
    // Switched off before the projectiles fly, so that the rows below measure their own damage
    // only.
    laser->SetActive(false);
    game->Frames(2);
    EXPECT_EQ(Solid(), solid) << "the planet under the shield is untouched";
    // The projectiles, the bomb last: its blast, seconds after the blow, eats rock of its own.
    for (const Row& r : rows) {
        SCOPED_TRACE(PrefabsMgr::PathOf(r.prefab));
        GameObject* w = SimplePool::Spawn(Prefab(r.prefab), up * 18.0f, kQuaternionIdentity);
        ASSERT_NE(w, nullptr);
        if (auto* rocket = w->GetComponent<RocketController>())
            rocket->FlyToTarget(target, Vector3{0.1f, 0, 0});
        if (auto* rock = w->GetComponent<AsteroidController>()) rock->SetVelocity(target);
        if (auto* bomb = w->GetComponent<ElectricBomb>()) bomb->FlyToTarget(target);
        // The big rocket gets its speed through its body: the direction is cut to length 1 and
        // scaled to 7.5 units per second, enough for 45 units within the 6 second wait.
        if (r.prefab == PrefabName::BigRocket)
            w->GetComponent<Rigidbody>()->velocity = Normalized(target - up * 18.0f) * 7.5f;
        // Stops in the first frame in which health drops, so the difference below is one blow. Two
        // hits in the same frame would fail the exact comparison.
        ASSERT_TRUE(RunUntil([&] { return ship->Health() < health; }, 6.0f));
        EXPECT_FLOAT_EQ(health - ship->Health(), r.damage);
        health = ship->Health();
        game->Frames(2);  // the hull follows any carve
        EXPECT_EQ(Solid(), solid) << "the planet under the shield is untouched";
        // For the bomb row this wait must end before the delayed blast, or the rock count would
        // already have changed.
        game->Seconds(1.5f);  // the rocks' explosions clear no marks under a shield either
        EXPECT_EQ(Solid(), solid);
    }
}

TEST_F(Defence, MeteoritesAndBigRocketsBreakAShieldOnTheExactBlow) {
    struct Case {
        float damage;
        int blows;
        float left;
    };
    // From 1000 health, ten meteorites of 100 leave exactly 0. Missiles cost 95: ten take 950 and
    // leave 50, eleven take 1045 and leave -45. Health is not clamped at zero, and exactly 0
    // already counts as broken.
    for (Case c : {Case{GameConfig::Damage_Meteorite, 10, 0.0f}, Case{GameConfig::Damage_Missile, 10, 50.0f},
                   Case{GameConfig::Damage_Missile, 11, -45.0f}}) {
        ShipShieldController* ship = RaiseShield();
        ASSERT_NE(ship, nullptr);
        for (int i = 0; i < c.blows; ++i) ship->ReceiveDamage(c.damage);
        EXPECT_FLOAT_EQ(ship->Health(), c.left);
        EXPECT_EQ(ship->gameObject()->activeSelf(), c.left > 0.0f) << c.blows << " blows of " << c.damage;
        // A broken ship has already gone inactive by itself. Only the survivor is handed back
        // here, so that the next case doesn't begin with an old shield still standing.
        if (c.left > 0.0f) SimplePool::Despawn(ship->gameObject(), false);
        game->Frames(1);
    }
    // Spawned again, a broken ship is whole, its shield hidden and its sub-ships home.
    ShipShieldController* again = LaunchShield();
    EXPECT_FLOAT_EQ(again->Health(), 1000.0f);
    EXPECT_FALSE(again->ShieldUp());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again->subShips[i]->localPosition(), again->def_localpos_subshield[i]);
    ExpectColor(Tint(*again), again->colorStart);
}

TEST_F(Defence, AHitBeforeTheShieldIsUpCarvesThePlanet) {
    ShipShieldController* ship = LaunchShield();
    ASSERT_NE(ship, nullptr);
    // A rock straight down the ship's line the moment it leaves: the shield is still hidden.
    Vector3 target = SurfaceBelow(up * 18.0f);
    // The rock starts 13 units out and the ship 20, so the rock is ahead of the ship on the same
    // line and reaches the ground first.
    GameObject* rock =
        SimplePool::Spawn(Prefab(PrefabName::SmallMeteorite1), up * 13.0f, kQuaternionIdentity);
    rock->GetComponent<AsteroidController>()->SetVelocity(target);
    std::size_t solid = Solid();
    ASSERT_TRUE(RunUntil([&] { return !rock->activeSelf(); }, 4.0f));
    game->Frames(1);
    // Checked after the impact, which shows that the shield was still hidden when the rock landed
    // and that the carve is no leak through a raised one.
    EXPECT_FALSE(ship->ShieldUp());
    EXPECT_LT(Solid(), solid);
    EXPECT_FLOAT_EQ(ship->Health(), 1000.0f);
}

TEST_F(Defence, TheBlackHoleEatsGrowingHolesAndIsGoneAfterSixSeconds) {
    auto* real = world().Service<PlanetDamage>();
    RecordingPlanet recorder(real);
    // Has to be in place before the spawn, since the first hole is carved during the spawn call
    // and would otherwise be missed.
    world().SetService<PlanetDamage>(&recorder);
    Vector3 hit = SurfaceBelow(up * 18.0f);
    Vector3 at = hit + Normalized(hit) * 0.5f;
    double start = world().time().time;
    GameObject* hole = SimplePool::Spawn(Prefab(PrefabName::BlackHole), at, kQuaternionIdentity);
    ASSERT_NE(hole, nullptr);
    ASSERT_EQ(recorder.carves.size(), 1u) << "the first hole comes with the spawn";
    EXPECT_FLOAT_EQ(recorder.carves[0].radiusHole, 2.0f);
    EXPECT_EQ(recorder.carves[0].power, 5);
    EXPECT_FLOAT_EQ(recorder.carves[0].radiusSurface, 1.8f);
    auto* bh = hole->GetComponent<BlackholeController>();
    ASSERT_GT(bh->trParticles.size(), 1u);
    game->Seconds(1.05f);
    for (Transform* t : bh->trParticles) EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f) << "fully open";
    ASSERT_TRUE(RunUntil([&] { return !hole->activeSelf(); }, 6.0f));
    EXPECT_NEAR(world().time().time - start, 6.0, 0.05);
    // The recorder is a local of this test, so the real service goes back before it disappears.
    // From here on the recorded list no longer grows.
    world().SetService<PlanetDamage>(real);
    ASSERT_EQ(recorder.carves.size(), 35u) << "the first hole and 34 steps";
    for (std::size_t k = 1; k < recorder.carves.size(); ++k) EXPECT_EQ(recorder.carves[k].pos, at);
    EXPECT_NEAR(recorder.carves[1].radiusHole, 2.8f, 1e-5f);
    // Step 1 has radius 2.8 and step 34 has 5.11. The difference of 2.31 over 33 intervals fits a
    // growth of 0.07 per step.
    EXPECT_NEAR(recorder.carves.back().radiusHole, 5.11f, 1e-4f);
    EXPECT_NEAR(recorder.carves.back().radiusSurface, 3.306f, 1e-4f);
    // Pieces already back in the pool count too, as the debris may be gone again by the time the
    // hole has closed.
    EXPECT_GT(Clones(PrefabName::Debris1) + Clones(PrefabName::Debris2), 0) << "rock torn off flies in";
}

TEST_F(Defence, AWarshipFliesThreeOrFourPassesThenLeavesAndTakesItsTargetWithIt) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        GameObject* o = SimplePool::Spawn(Prefab(PrefabName::Warship1), up * 20.0f, kQuaternionIdentity);
        ASSERT_NE(o, nullptr);
        auto* ship = o->GetComponent<Warship1Controller>();
        ship->StartMove(SurfaceBelow(up * 18.0f));
        // StartMove has already begun the first pass, so countAttack holds those still to come: 2
        // gives three passes, 3 gives four.
        int passes = 1 + ship->countAttack;
        EXPECT_TRUE(passes == 3 || passes == 4);
        ASSERT_EQ(TargetObjects(), 1);
        GameObject* target = ship->trTargetTemp.Get();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(o->GetComponent<MissileFollow>()->target.Get(), target);
        // Count the passes as the target's path tweens start; the exit is the last tween.
        int planned = 1;
        int lastCount = ship->countAttack;
        float farthest = 0.0f;
        ASSERT_TRUE(RunUntil(
            [&] {
                // Each change of countAttack is one more pass. Starting from 3, the changes to 2,
                // 1 and 0 raise `planned` from 1 to 4. The condition runs as the game advances, so
                // it doubles as the sampler for the target's distance.
                if (ship->countAttack != lastCount) {
                    lastCount = ship->countAttack;
                    ++planned;
                }
                if (GameObject* t = ship->trTargetTemp.Get())
                    farthest = std::max(farthest, Magnitude(t->transform().position()));
                return !o->activeSelf();
            },
            120.0f))
            << "the warship leaves in the end";
        EXPECT_EQ(planned, passes);
        // The distance is only sampled while the target exists, so the limit stays 5 units below
        // the full 50.
        EXPECT_GT(farthest, 45.0f) << "its target flew out to 50 units before it went";
        EXPECT_GT(ship->volleys, 0) << "it fired while the planet was ahead";
        game->Frames(1);
        EXPECT_EQ(TargetObjects(), 0) << "no target object is left behind";
    }
    // Taken back by a planet switch in the middle of a run, it leaves no target either.
    GameObject* o = SimplePool::Spawn(Prefab(PrefabName::Warship1), up * 20.0f, kQuaternionIdentity);
    o->GetComponent<Warship1Controller>()->StartMove(SurfaceBelow(up * 18.0f));
    game->Seconds(1.0f);
    pm().ResetPlanet(pm().currentPlanet);
    game->Frames(1);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(TargetObjects(), 0);
}

TEST_F(Defence, AWarshipFiresOnlyWithTheCoreAheadAndAShieldInFrontTakesItsBullets) {
    ShipShieldController* shield = RaiseShield();
    ASSERT_NE(shield, nullptr);
    GameObject* o = SimplePool::Spawn(Prefab(PrefabName::Warship1), up * 30.0f, kQuaternionIdentity);
    auto* ship = o->GetComponent<Warship1Controller>();
    ASSERT_EQ(ship->trFirePoints.size(), 4u);
    // Held in place (no steering), far out and facing away: the core is not ahead, it holds fire.
    o->GetComponent<MissileFollow>()->SetEnabled(false);
    // With steering off, the ship keeps whatever direction the test gives it, which is what lets
    // the test choose when the core is ahead.
    o->transform().SetForward(up);
    ship->StartMove(SurfaceBelow(up * 18.0f));
    game->Frames(30);
    EXPECT_EQ(ship->volleys, 0);
    // Just above the shield, facing the planet: the rock is within 12 units, the shield in between.
    o->transform().SetPosition(up * 11.4f);
    o->transform().SetForward(-up);
    std::size_t solid = Solid();
    ASSERT_TRUE(RunUntil([&] { return ship->volleys > 0; }, 1.0f)) << "the core is within 12 units ahead";
    // Turned away as soon as the first volley is out. A second one would take more health and
    // break the exact comparison below.
    o->transform().SetForward(up);  // one volley only
    const float volley = 4 * GameConfig::Damame_Bulletwarship;
    // The small margin absorbs rounding in the sum of four hits. The exact check two frames later
    // then shows that nothing beyond those four bullets struck.
    EXPECT_TRUE(RunUntil([&] { return shield->Health() <= 1000.0f - volley + 1e-3f; }, 2.0f))
        << "every bullet of the volley struck the shield";
    game->Frames(2);
    EXPECT_FLOAT_EQ(shield->Health(), 1000.0f - volley);
    EXPECT_EQ(Solid(), solid) << "the planet behind the shield is untouched";
    SimplePool::Despawn(o, false);
}

TEST_F(Defence, ABlackHoleTakenBackByAResetNeverClosesItsNextUseEarly) {
    Vector3 hit = SurfaceBelow(up * 18.0f);
    Vector3 at = hit + Normalized(hit) * 0.5f;
    GameObject* first = SimplePool::Spawn(Prefab(PrefabName::BlackHole), at, kQuaternionIdentity);
    game->Seconds(2.0f);  // open, its closing scheduled
    pm().ResetPlanet(pm().currentPlanet);
    game->Frames(1);
    ASSERT_FALSE(first->activeSelf());
    GameObject* second = SimplePool::Spawn(Prefab(PrefabName::BlackHole), at, kQuaternionIdentity);
    // Needed for the test to mean anything: a leftover closing from the first use could only
    // disturb the second if both are the same clone.
    ASSERT_EQ(second, first) << "the pool hands the same clone out again";
    double start = world().time().time;
    auto* bh = second->GetComponent<BlackholeController>();
    game->Seconds(0.5f);
    for (Transform* t : bh->trParticles) EXPECT_LT(t->localScale().x, 0.9f) << "opening again from nothing";
    // Now 5.4 seconds into the second use. The first began about 2 seconds earlier, so its closing
    // would have fallen near second 4 of this one and would show here.
    game->Seconds(4.9f);
    EXPECT_TRUE(second->activeSelf()) << "the first use's closing does not end this one";
    ASSERT_TRUE(RunUntil([&] { return !second->activeSelf(); }, 1.0f));
    EXPECT_NEAR(world().time().time - start, 6.0, 0.05);
}

// Played as a player plays: a key picks the weapon, a tap on the planet deploys it.
TEST_F(Defence, KeysAndATapDeployTheShieldTheWarshipAndTheBlackHole) {
    const Screen& screen = *world().Service<Screen>();
    Vector2 middle{static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
    // Every tap starts with a reset, which takes the previous weapon back and restores the planet.
    // The checks after each tap rely on this to see the old weapon gone.
    auto tap = [&](const char* key) {
        pm().ResetPlanet(pm().currentPlanet);
        game->Frames(1);
        game->Key(key);
        game->Event(InputEventKind::PointerDown, middle.x, middle.y);
        game->Event(InputEventKind::PointerUp, middle.x, middle.y);
    };
    // The middle of the screen looks at the planet's near side, so the touched spot lies towards
    // the camera. A dot product above 0.9 allows about 26 degrees of deviation.
    Vector3 toCamera = Normalized(pm().maincam->transform()->position());

    tap("7");
    auto* shieldPrefab = Prefab(PrefabName::ShipShield).Get();
    GameObject* ship = SimplePool::GetLastActiveobj(shieldPrefab);
    ASSERT_NE(ship, nullptr);
    auto* shield = ship->GetComponent<ShipShieldController>();
    ASSERT_TRUE(RunUntil([&] { return shield->ShieldUp(); }, 8.0f));
    EXPECT_GT(Dot(Normalized(ship->transform().position()), toCamera), 0.9f) << "above the touched spot";
    shield->ReceiveDamage(GameConfig::Damage_SmallRocket);
    Json dump = game->app().StateDump();
    // One small rocket costs 25, so 1000 becomes 975. The list has a single entry for the one
    // shield ship that is out.
    EXPECT_EQ(dump["pools"]["Weapons/ShipShield2"]["health"], Json::array({975.0}));

    tap("8");
    GameObject* warship = SimplePool::GetLastActiveobj(Prefab(PrefabName::Warship1).Get());
    ASSERT_NE(warship, nullptr);
    EXPECT_FALSE(ship->activeSelf()) << "the reset took the shield ship back";
    EXPECT_EQ(TargetObjects(), 1) << "the run started";

    tap("Q");
    // The warship was still on its run, so its target can only be gone because the reset inside
    // the tap cleared it.
    EXPECT_EQ(TargetObjects(), 0);
    GameObject* hole = SimplePool::GetLastActiveobj(Prefab(PrefabName::BlackHole).Get());
    ASSERT_NE(hole, nullptr);
    Vector3 at = hole->transform().position();
    EXPECT_GT(Dot(Normalized(at), toCamera), 0.9f);
    // The hole sits half a unit above the touched rock, so stepping back by 0.5 gives the old
    // surface point. Signed distance is negative inside rock; zero or more means the spot is now
    // empty.
    EXPECT_GE(volume().SignedDistance(at - Normalized(at) * 0.5f), 0.0f) << "the spot under it is eaten";
}

}  // namespace
