#pragma once
// The game in play on its first planet, with helpers to launch the projectile weapons the way the
// deployment loop does and to read what they did to the rock and the pool.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/physics_components.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/SimplePool.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/BaseWeaponController.h"
#include "tests/game/planet/planet_game.h"

namespace velmora::testing {

// The shield ship's part: a weapon body that remembers the damage dealt to it.
class ShieldStandIn : public BaseWeaponController {
    VELMORA_COMPONENT(ShieldStandIn, BaseWeaponController)
  public:
    std::vector<float> damage;
    void TakeDamage(float _damage) override { damage.push_back(_damage); }
};

struct ProjectileGame : ::testing::Test {
    std::unique_ptr<PlanetGame> game;

    void SetUp() override {
        game = std::make_unique<PlanetGame>(PlanetGame::Headless("rockets"));
        ASSERT_TRUE(game->BootToPlay());
    }
    World& world() { return game->world(); }
    PlanetMgr& pm() { return game->pm(); }
    VoxelVolume& volume() { return game->volume(); }
    std::size_t Solid() { return volume().SolidVoxelCount(); }
    TemplateRef Prefab(PrefabName name) { return world().Service<GameMgr>()->prefabMgr->GetPrefab(name); }

    // The first rock met going in from `from` towards the planet's centre.
    Vector3 SurfaceBelow(Vector3 from) {
        Vector3 in = Normalized(-from);
        for (float d = 0.0f; d < Magnitude(from); d += 0.05f)
            if (volume().SignedDistance(from + in * d) < 0.0f) return from + in * d;
        ADD_FAILURE() << "no rock below the launch point";
        return Vector3{0.0f};
    }
    // Live clones of a template.
    int Active(GameObject* prefab) {
        auto& pools = SimplePool::pools(world()).pools;
        auto it = pools.find(prefab);
        return it == pools.end() ? 0 : it->second->ActiveCount();
    }
    // Steps frames until `done` holds or `seconds` of game time are over; whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        double until = world().time().time + seconds;
        while (!done()) {
            if (world().time().time > until) return false;
            game->Frames(1);
        }
        return true;
    }
    // A shield in the way at `at`: its collider is tagged and on the shield layer, its ship's
    // behaviour sits on the body the collider moves with.
    ShieldStandIn* PlaceShield(Vector3 at, float radius = 1.2f) {
        GameObject* root = world().CreateObject("ShieldShip");
        root->transform().SetPosition(at);
        root->AddComponent<Rigidbody>()->isKinematic = true;
        auto* ship = root->AddComponent<ShieldStandIn>();
        GameObject* shield = world().CreateObject("Shield", &root->transform());
        shield->SetLayer(GameLayers::Shield);
        shield->SetTag(Tags::Shield);
        shield->AddComponent<SphereCollider>()->radius = radius;
        return ship;
    }
};

}  // namespace velmora::testing
