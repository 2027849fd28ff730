// The weapon and effect bases: the planet-switch rule, damage to shields, debris flights and the
// drifting helper.
#include <gtest/gtest.h>

#include "game/shell/GameConfig.h"
#include "game/weapons/BaseBullet.h"
#include "game/weapons/BaseEffectController.h"
#include "game/weapons/DebrisController.h"
#include "game/weapons/MovingObjectDirection.h"
#include "game/weapons/PlanetDamage.h"
#include "game/weapons/ShockwaveEffect.h"
#include "tests/game/weapons/weapon_world.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// A carrier that sends its escort back to the pool when it goes itself.
class Carrier : public BaseWeaponController {
    VELMORA_COMPONENT(Carrier, BaseWeaponController)
  public:
    ObjectRef escort;

  protected:
    void OnDisable() override {
        BaseWeaponController::OnDisable();
        if (GameObject* e = escort.Get()) SimplePool::Despawn(e, false);
    }
};

using WeaponBasesTest = WeaponWorld;

TEST_F(WeaponBasesTest, ASwitchSendsEveryLiveWeaponBulletAndEffectBackToThePoolAtOnce) {
    GameObject *rocketT, *warshipT, *bulletT, *waveT, *carrierT, *escortT;
    Template<BaseWeaponController>(rocketT, "Rocket");
    Template<BaseWeaponController>(warshipT, "Warship");
    warshipT->AddComponent<DebrisController>();  // a second weapon behaviour on the same object
    Template<BaseBullet>(bulletT, "Bullet");
    Template<ShockwaveEffect>(waveT, "Wave")->timeClear = 100.0f;
    Template<Carrier>(carrierT, "Carrier");
    Template<BaseWeaponController>(escortT, "Escort");

    size_t before = onSwitchPlanet().size();
    std::vector<GameObject*> live;
    for (GameObject* t : {rocketT, rocketT, warshipT, bulletT, waveT, carrierT, escortT})
        live.push_back(SimplePool::Spawn(t, Vector3{0.0f}, kQuaternionIdentity));
    live[5]->GetComponent<Carrier>()->escort = live[6];  // the escort listens after its carrier
    GameObject* gone = SimplePool::Spawn(rocketT, Vector3{0.0f}, kQuaternionIdentity);
    SimplePool::Despawn(gone);
    EXPECT_EQ(onSwitchPlanet().size(), before + 8) << "one registration per shown weapon behaviour";

    onSwitchPlanet().Raise();

    for (GameObject* o : live) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(onSwitchPlanet().size(), before) << "hidden weapons no longer listen";
    // The escort, already despawned by its carrier when its own turn came, is in its pool once.
    for (GameObject* t : {rocketT, warshipT, bulletT, waveT, carrierT, escortT})
        EXPECT_EQ(PoolOf(t).inactive.size(), static_cast<size_t>(PoolOf(t).all.size())) << t->name();

    onSwitchPlanet().Raise();  // nothing left to send back
    EXPECT_EQ(PoolOf(rocketT).inactive.size(), 3u);

    // A reused clone listens again, and only while it is shown.
    GameObject* again = SimplePool::Spawn(rocketT, Vector3{0.0f}, kQuaternionIdentity);
    EXPECT_EQ(onSwitchPlanet().size(), before + 1);
    onSwitchPlanet().Raise();
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(WeaponBasesTest, AnEffectClearsTheSurfaceOnEveryUseAfterItsFirstUnlessItsSpawnerSaysOtherwise) {
    GameObject* waveT;
    Template<ShockwaveEffect>(waveT, "Wave")->isClearSurface = false;
    GameObject* wave = SimplePool::Spawn(waveT, Vector3{0.0f}, kQuaternionIdentity);
    EXPECT_FALSE(wave->GetComponent<BaseEffectController>()->isClearSurface) << "the template's value";
    SimplePool::Despawn(wave);
    EXPECT_TRUE(wave->GetComponent<BaseEffectController>()->isClearSurface);
    ASSERT_EQ(SimplePool::Spawn(waveT, Vector3{0.0f}, kQuaternionIdentity), wave);
    EXPECT_TRUE(wave->GetComponent<BaseEffectController>()->isClearSurface);
}

// How a ship is put together decides which weapon a hit on its shield reaches. Weapons in general
// take the hit body's own weapon (the object of the rigid body the shield moves with, else the
// shield's object); a bullet looks up from the shield through its ancestors.
TEST_F(WeaponBasesTest, ShieldDamageReachesTheShipTheWayEachWeaponLooksForIt) {
    struct Case {
        const char* build;
        bool bodyOnRoot;
        int shieldDepth;    // 0: the shield collider is on the ship's root
        bool bodyOnMiddle;  // a body on the object between the root and a grandchild shield
        bool hitBodyFindsShip;
    } cases[] = {
        {"collider and body on the root", true, 0, false, true},
        {"shield child moving with the root's body", true, 1, false, true},
        {"static shield child, ship without a body", false, 1, false, false},
        {"shield grandchild moving with a body in between", false, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        GameObject* ship = world.CreateObject("Ship");
        ship->transform().SetPosition({0, 0, 10});
        auto* recorder = ship->AddComponent<DamageRecorder>();
        if (c.bodyOnRoot) ship->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* holder = ship;
        for (int d = 0; d < c.shieldDepth; ++d) {
            holder = world.CreateObject(d == c.shieldDepth - 1 ? "Shield" : "Middle", &holder->transform());
            if (d == 0 && c.bodyOnMiddle) holder->AddComponent<Rigidbody>()->isKinematic = true;
        }
        holder->SetLayer(GameLayers::Shield);
        holder->SetTag(Tags::Shield);
        auto* shield = holder->AddComponent<SphereCollider>();
        shield->radius = 2.0f;
        EXPECT_EQ(WeaponOfHitBody(*shield) == recorder, c.hitBodyFindsShip);

        GameObject* bulletT;
        auto* bullet = Template<BaseBullet>(bulletT, "Bullet", GameLayers::Bullet);
        bullet->speed = 30.0f;
        auto* body = bulletT->AddComponent<Rigidbody>();
        body->useGravity = false;
        bulletT->AddComponent<SphereCollider>()->isTrigger = true;
        GameObject* shot = SimplePool::Spawn(bulletT, {0, 0, 0}, kQuaternionIdentity);
        Frames(30);

        EXPECT_EQ(recorder->damage, std::vector<float>{GameConfig::Damame_Bulletwarship})
            << "a bullet always finds the ship above its shield";
        EXPECT_FALSE(shot->activeSelf()) << "the bullet is spent on the shield";
        world.Destroy(ship);
    }
}

// Weapons know the planet only as the world's PlanetDamage: a bullet meeting rock hands it one
// carve with the bullet's own hole and mark, centred where the bullet is when it is spent.
TEST_F(WeaponBasesTest, ABulletMeetingRockCarvesThroughThePlanetDamageService) {
    struct Recorder final : PlanetDamage {
        std::vector<PlanetHit> carves, drills;
        void Carve(const PlanetHit& hit) override { carves.push_back(hit); }
        void Drill(const PlanetHit& hit) override { drills.push_back(hit); }
        void ClearSurface(Vector3, PaintType, float, float) override {}
        void Heat() override {}
    } planet;
    world.SetService<PlanetDamage>(&planet);
    GameObject* rock = world.CreateObject("Rock");
    rock->SetLayer(GameLayers::Core);
    rock->transform().SetPosition({0, 0, 10});
    rock->AddComponent<SphereCollider>()->radius = 2.0f;

    GameObject* bulletT;
    auto* bullet = Template<BaseBullet>(bulletT, "Bullet", GameLayers::Bullet);
    bullet->speed = 30.0f;
    bullet->power = 3;
    bullet->radiusHole = 1.5f;
    bullet->radiusSurface = 2.5f;
    bulletT->AddComponent<Rigidbody>()->useGravity = false;
    bulletT->AddComponent<SphereCollider>()->isTrigger = true;
    GameObject* shot = SimplePool::Spawn(bulletT, {0, 0, 0}, kQuaternionIdentity);
    Frames(30);

    ASSERT_EQ(planet.carves.size(), 1u);
    EXPECT_TRUE(planet.drills.empty());
    const PlanetHit& hit = planet.carves[0];
    EXPECT_EQ(hit.pos, shot->transform().position()) << "where the bullet was spent";
    EXPECT_GT(hit.pos.z, 6.0f);
    EXPECT_EQ(hit.power, 3);
    EXPECT_EQ(hit.radiusHole, 1.5f);
    EXPECT_EQ(hit.radiusSurface, 2.5f);
    EXPECT_EQ(hit.voxelModify, static_cast<int>(VoxelModifyMode::Set));
    EXPECT_EQ(hit.paintType, PaintType::PaintShape);
    EXPECT_EQ(hit.hardness, 1.0f);
    EXPECT_FALSE(shot->activeSelf());
    world.SetService<PlanetDamage>(nullptr);
}

TEST_F(WeaponBasesTest, DebrisFliesToItsTargetAtItsSpeedAndANewFlightReplacesTheOld) {
    GameObject* debrisT;
    Template<DebrisController>(debrisT, "Debris", GameLayers::Effect)->speedMove = 5.0f;
    GameObject* piece = SimplePool::Spawn(debrisT, {0, 0, 0}, kQuaternionIdentity);
    piece->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
    auto& debris = *piece->GetComponent<DebrisController>();

    debris.MoveTotarget({0, 5, 0});  // one second away
    EXPECT_EQ(piece->transform().localScale(), kVectorOne);
    Seconds(0.5f);
    EXPECT_NEAR(piece->transform().position().y, 2.5f, 0.1f);
    // Sent 4 units to the side instead (0.8 s): the old flight's arrival, due 0.5 s from now, never comes.
    debris.MoveTotarget({4.0f, 2.5f, 0});
    Seconds(0.6f);
    EXPECT_TRUE(piece->activeSelf()) << "the replaced flight did not despawn the piece";
    Seconds(0.3f);
    EXPECT_FALSE(piece->activeSelf()) << "despawned on arrival";
    EXPECT_NEAR(piece->transform().position().x, 4.0f, 1e-3f);

    // A flight cut short by a planet switch must not end the piece's next use.
    GameObject* reused = SimplePool::Spawn(debrisT, {0, 0, 0}, kQuaternionIdentity);
    ASSERT_EQ(reused, piece);
    debris.MoveTotarget({0, 1, 0});  // 0.2 s
    onSwitchPlanet().Raise();
    ASSERT_EQ(SimplePool::Spawn(debrisT, {7, 0, 0}, kQuaternionIdentity), piece);
    Seconds(0.5f);
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(piece->transform().position(), Vector3(7, 0, 0)) << "the old flight no longer moves it";
}

TEST_F(WeaponBasesTest, ADriftingObjectMovesAlongItsOwnUpAxisInGameTime) {
    GameObject* spark = world.CreateObject("Spark");
    spark->transform().SetPosition({1, 2, 3});
    spark->transform().SetRotation(Euler(0, 0, 90));  // its up is the world's -x
    spark->AddComponent<MovingObjectDirection>()->speed = 3.0f;
    Frames(1);  // the first frame starts it
    Vector3 from = spark->transform().position();
    Frames(45);
    Vector3 moved = spark->transform().position() - from;
    EXPECT_NEAR(moved.x, -1.5f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
    world.time().timeScale = 0.0f;
    Frames(10);
    EXPECT_NEAR(spark->transform().position().x, from.x - 1.5f, 1e-3f) << "still while the game is paused";
}

}  // namespace
