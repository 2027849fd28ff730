#pragma once
// A small hand-built world for the weapon bases: tweens and physics with the game's layers, the game
// manager's event hub (and nothing else of the game), and templates made on the spot.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/scene/physics_components.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/SimplePool.h"
#include "game/shell/GameEvents.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora::testing {

// A weapon that remembers the damage it was dealt, as the shield ship will.
class DamageRecorder : public BaseWeaponController {
    VELMORA_COMPONENT(DamageRecorder, BaseWeaponController)
  public:
    std::vector<float> damage;
    void TakeDamage(float _damage) override { damage.push_back(_damage); }
};

class WeaponWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 90.0f;

    // The game manager outlives the world, so objects torn down with the world can still leave the
    // event they joined.
    GameMgr gameMgr;
    TweenManager tweens;
    World world;
    PhysicsWorld& physics = InstallPhysics(world);

    WeaponWorld() {
        world.log().SetEcho(false);
        gameMgr.gameEvents = std::make_unique<GameEvents>(&gameMgr);
        world.SetService<GameMgr>(&gameMgr);
        world.SetService<TweenManager>(&tweens);
        world.AddSystem(FramePhase::Tweens,
                        [this] { tweens.Update(world.time().deltaTime, world.time().unscaledDeltaTime); });
        ConfigureGameLayers(physics);
    }

    GameEvents::Event& onSwitchPlanet() { return gameMgr.gameEvents->onSwitchPlanet; }

    template <class T>
    T* Template(GameObject*& tpl, const char* name, int layer = GameLayers::Default) {
        tpl = world.CreateTemplateObject(name);
        tpl->SetLayer(layer);
        return tpl->AddComponent<T>();
    }
    [[nodiscard]] SimplePool::Pool& PoolOf(GameObject* tpl) {
        return *SimplePool::pools(world).pools.at(tpl);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Frames until `seconds` of game time have gone by.
    void Seconds(float seconds) {
        double until = world.time().time + seconds;
        while (world.time().time + 1e-6 < until) world.Step(kFrame);
    }
};

}  // namespace velmora::testing
