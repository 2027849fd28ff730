// The three laser ships in the running game, on the real planet: spawned the way the weapon loop
// spawns them, flown through their whole use frame by frame, with the volume, the pool, the shields
// they hit and the planet's heating read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/physics_components.h"
#include "game/objects/PrefabsMgr.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/BaseEffectController.h"
#include "game/weapons/LaserShip1Controller.h"
#include "game/weapons/LaserShipDestroyPlanetController.h"
#include "game/weapons/ShipLaser2.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

class ShieldStandIn : public BaseWeaponController {
    VELMORA_COMPONENT(ShieldStandIn, BaseWeaponController)
  public:
    std::vector<std::int64_t> hitFrames;
    std::vector<float> damage;
    void TakeDamage(float _damage) override {
        damage.push_back(_damage);
        hitFrames.push_back(world()->time().frameCount);
    }
};

// Above the touched spot on the planet's near side, where every ship here aims.
constexpr Vector3 kTouched{0.0f, 0.0f, -8.0f};
constexpr Vector3 kLaunch{0.5f, 0.5f, -32.0f};

struct LaserShips {
    std::unique_ptr<PlanetGame> game;
    explicit LaserShips(float frameTime = 1.0f / 90.0f)
        : game(std::make_unique<PlanetGame>(PlanetGame::Headless("laser_ships", frameTime))) {}
    [[nodiscard]] bool Boot() { return game->BootToPlay(); }
    PlanetMgr& pm() { return game->pm(); }
    std::int64_t frame() { return game->world().time().frameCount; }
    std::size_t solid() { return game->volume().SolidVoxelCount(); }
    // The ships go out as the weapon loop sends them.
    GameObject* Deploy(PrefabName name) {
        TemplateRef t = game->world().Service<GameMgr>()->prefabMgr->GetPrefab(name);
        if (name == PrefabName::LaserShip1) {
            GameObject* ship = SimplePool::Spawn(t, Normalized(kTouched) * 35.0f, kQuaternionIdentity);
            ship->transform().SetForward(-ship->transform().position());
            return ship;
        }
        GameObject* ship = SimplePool::Spawn(t, kLaunch, kQuaternionIdentity);
        ship->GetComponent<ChargingLaserShip>()->FlyToTarget(kTouched);
        return ship;
    }
    // A shield ship's stand-in: a kinematic body with a shield collider in the beam's way.
    ShieldStandIn* Shield(Vector3 at) {
        GameObject* root = game->world().CreateObject("ShieldShip");
        root->transform().SetPosition(at);
        root->AddComponent<Rigidbody>()->isKinematic = true;
        auto* ship = root->AddComponent<ShieldStandIn>();
        GameObject* shield = game->world().CreateObject("Shield", &root->transform());
        shield->SetLayer(GameLayers::Shield);
        shield->SetTag(Tags::Shield);
        shield->AddComponent<SphereCollider>()->radius = 1.5f;
        return ship;
    }
};

const char* StageOf(GameObject* ship) {
    if (auto* s = ship->GetComponent<LaserShip1Controller>()) return s->Stage();
    return ship->GetComponent<ChargingLaserShip>()->Stage();
}

// Each ship, deployed on the planet, carves it and goes back to the pool by itself when it is done.
TEST(LaserShipsTest, EachShipCarvesThePlanetAndReturnsToThePoolWhenItIsDone) {
    struct Case {
        PrefabName ship;
        float frameTime;
        float within;  // seconds its use may last
    } cases[] = {
        // The orbiting ship turns per frame, so a coarser frame only shortens its arc.
        {PrefabName::LaserShip1, 1.0f / 30.0f, 5.0f + 3.0f + 55.0f},
        {PrefabName::LaserShip2, 1.0f / 90.0f, 20.0f},
        {PrefabName::LaserShipDestroyPlanet, 1.0f / 90.0f, 22.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PrefabsMgr::PathOf(c.ship));
        LaserShips s(c.frameTime);
        ASSERT_TRUE(s.Boot());
        std::size_t fresh = s.solid();
        GameObject* ship = s.Deploy(c.ship);
        auto* destroyer = ship->GetComponent<LaserShipDestroyPlanetController>();
        std::vector<std::string> stages, animations;
        double start = s.game->world().time().time;
        while (ship->activeSelf() && s.game->world().time().time - start < c.within) {
            s.game->Frames(1);
            if (!ship->activeSelf()) break;
            if (stages.empty() || stages.back() != StageOf(ship)) {
                stages.emplace_back(StageOf(ship));
                Json dumped = s.game->app().StateDump()["ships"];
                ASSERT_EQ(dumped.size(), 1u);
                EXPECT_EQ(dumped[0]["stage"], stages.back()) << "the state dump tells the stage";
                EXPECT_EQ(dumped[0]["template"], PrefabsMgr::PathOf(c.ship));
            }
            if (destroyer &&
                (animations.empty() || animations.back() != destroyer->m_animator->CurrentState()))
                animations.emplace_back(destroyer->m_animator->CurrentState());
        }
        EXPECT_FALSE(ship->activeSelf()) << "back in the pool within " << c.within << " s";
        EXPECT_LT(s.solid(), fresh) << "the beam carved the planet";
        if (c.ship == PrefabName::LaserShip1) {
            EXPECT_EQ(stages.front(), "approaching");
            EXPECT_NE(std::find(stages.begin(), stages.end(), "firing"), stages.end());
        } else {
            EXPECT_EQ(stages,
                      (std::vector<std::string>{"approaching", "turning", "charging", "firing", "leaving"}));
        }
        if (destroyer) {
            EXPECT_EQ(animations, (std::vector<std::string>{"default", "open", "close"}))
                << "the gun housing opens to fire and closes to leave";
            EXPECT_TRUE(s.pm().isHeating) << "its beam started the heating";
        }
    }
}

TEST(LaserShipsTest, APlanetSwitchSendsEveryShipBackAtOnceAndTheirChargesDieWithTheirUse) {
    LaserShips s;
    ASSERT_TRUE(s.Boot());
    std::vector<GameObject*> ships;
    for (PrefabName n : {PrefabName::LaserShip1, PrefabName::LaserShip2, PrefabName::LaserShipDestroyPlanet})
        ships.push_back(s.Deploy(n));
    s.game->Seconds(4.5f);
    for (GameObject* ship : ships) ASSERT_TRUE(ship->activeSelf());
    for (int i : {1, 2}) ASSERT_STREQ(StageOf(ships[i]), "charging") << "their shots are on the way";
    s.pm().SwitchPlanet(2);
    for (GameObject* ship : ships) EXPECT_FALSE(ship->activeSelf()) << ship->name();

    // Sent out again at once, the pool hands back the same clones; the charges of their last use
    // come due during this one's approach and must not fire it.
    for (int i : {1, 2}) {
        GameObject* again = s.Deploy(i == 1 ? PrefabName::LaserShip2 : PrefabName::LaserShipDestroyPlanet);
        EXPECT_EQ(again, ships[i]);
    }
    std::size_t solid = s.solid();
    for (int f = 0; f < 90 * 2; ++f) {
        s.game->Frames(1);
        for (int i : {1, 2}) ASSERT_STRNE(StageOf(ships[i]), "firing") << ships[i]->name();
    }
    EXPECT_EQ(s.solid(), solid);
    EXPECT_FALSE(s.pm().isHeating);
}

// A ship whose beam meets a shield: the shield takes the damage on the second frame of firing and
// every few frames after, a charging ship's shock wave leaves the paint alone, the planet is untouched
// and never heated. Without the shield the same frames carve the planet.
struct CadenceCase {
    PrefabName ship;
    float damage;
    int every;
};

void CheckCarvingCadence(const CadenceCase& c) {
    for (bool shielded : {true, false}) {
        SCOPED_TRACE(std::string(PrefabsMgr::PathOf(c.ship)) +
                     (shielded ? " on a shield" : " on the planet"));
        LaserShips s;
        ASSERT_TRUE(s.Boot());
        bool charging = c.ship != PrefabName::LaserShip1;
        // The orbiting ship has turned away from the touched spot by the time it fires: its
        // shield goes into the beam's way when the firing starts.
        ShieldStandIn* shield = shielded && charging ? s.Shield(Normalized(kTouched) * 10.5f) : nullptr;
        GameObject* ship = s.Deploy(c.ship);
        std::int64_t firing = -1;
        std::vector<std::int64_t> carves;
        std::size_t before = s.solid();
        TemplateRef wave = c.ship == PrefabName::LaserShip2
                               ? ship->GetComponent<ShipLaser2>()->shockwaveEffect
                               : s.game->world().Service<GameMgr>()->prefabMgr->GetPrefab(
                                     PrefabName::EffectLaserDestroyShockWave);
        std::optional<bool> waveClears;
        std::vector<std::int64_t> none;
        auto hits = [&]() -> const std::vector<std::int64_t>& {
            return shielded ? (shield ? shield->hitFrames : none) : carves;
        };
        for (int i = 0; i < 90 * 20 && ship->activeSelf() && hits().size() < 6; ++i) {
            s.game->Frames(1);
            if (firing < 0 && std::string(StageOf(ship)) == "firing") {
                firing = s.frame();
                if (shielded && !shield) {
                    Transform& t = ship->transform();
                    shield = s.Shield(t.position() + Normalized(t.forward()) * 3.0f);
                }
                if (GameObject* fx = charging ? SimplePool::GetLastActiveobj(wave.Get()) : nullptr)
                    waveClears = fx->GetComponent<BaseEffectController>()->isClearSurface;
            }
            if (s.solid() < before) carves.push_back(s.frame());
            before = s.solid();
        }
        ASSERT_GE(firing, 0);
        ASSERT_GE(hits().size(), 3u);
        EXPECT_EQ(hits()[0], firing + 1) << "the first carving frame is the second of firing";
        for (std::size_t i = 1; i < hits().size(); ++i) EXPECT_EQ(hits()[i] - hits()[i - 1], c.every);
        if (!shielded) continue;
        for (float d : shield->damage) EXPECT_EQ(d, c.damage);
        EXPECT_TRUE(carves.empty()) << "the planet behind the shield is not carved";
        EXPECT_FALSE(s.pm().isHeating);
        if (!charging) continue;
        ASSERT_TRUE(waveClears.has_value()) << "a shock wave at the first hit";
        EXPECT_FALSE(*waveClears) << "on a shield the shock wave leaves the paint alone";
    }
}

TEST(LaserShipsTest, TheOrbitingShipsCarvingFramesStartOnTheSecondFrameOfFiring) {
    CheckCarvingCadence({PrefabName::LaserShip1, 3.0f, 6});
}

TEST(LaserShipsTest, AChargingShipsCarvingFramesStartOnTheSecondFrameOfFiring) {
    for (const CadenceCase& c : {CadenceCase{PrefabName::LaserShip2, 5.0f, 10},
                                 CadenceCase{PrefabName::LaserShipDestroyPlanet, 25.0f, 9}})
        CheckCarvingCadence(c);
}

// The destroyer's first carve heats the planet, which explodes about 15 s later; a reset during the
// heating brings a fresh planet that does not explode.
TEST(LaserShipsTest, TheDestroyerHeatsThePlanetOnceUntilItExplodesAndAResetCallsItOff) {
    LaserShips s(1.0f / 30.0f);
    ASSERT_TRUE(s.Boot());
    auto exploded = [&] {
        return s.pm().targetPlanet->transform().position() == PlanetMgr::kExplodedPlanetPos;
    };
    GameObject* ship = s.Deploy(PrefabName::LaserShipDestroyPlanet);
    std::size_t fresh = s.solid();
    double heated = -1.0, blown = -1.0;
    for (int i = 0; i < 30 * 40 && blown < 0.0; ++i) {
        s.game->Frames(1);
        double now = s.game->world().time().time;
        if (heated < 0.0 && s.pm().isHeating) {
            heated = now;
            EXPECT_LT(s.solid(), fresh) << "the heating starts on the first carve";
        }
        if (exploded()) blown = now;
    }
    ASSERT_GT(heated, 0.0);
    ASSERT_GT(blown, 0.0);
    EXPECT_NEAR(blown - heated, 15.0, 0.1);
    EXPECT_FALSE(ship->activeSelf());
    EXPECT_EQ(s.game->ActiveInPool("EffectExplosionPlanet"), 1);
    Transform& surface = s.game->surface(s.pm().currentPlanet);
    EXPECT_GT(Distance(surface.position(), Vector3{0.0f}), 400.0f)
        << "the painted surface leaves with the planet";

    s.pm().ResetPlanet(s.pm().currentPlanet);
    EXPECT_LT(Distance(surface.position(), Vector3{0.0f}), 1.0f) << "the reset brings it back";
    ship = s.Deploy(PrefabName::LaserShipDestroyPlanet);
    for (int i = 0; i < 30 * 20 && !s.pm().isHeating; ++i) s.game->Frames(1);
    ASSERT_TRUE(s.pm().isHeating);
    s.pm().ResetPlanet(s.pm().currentPlanet);
    EXPECT_FALSE(ship->activeSelf());
    s.game->Seconds(17.0f);
    EXPECT_FALSE(exploded()) << "the fresh planet does not explode";
    EXPECT_FALSE(s.pm().isHeating);
}

}  // namespace
