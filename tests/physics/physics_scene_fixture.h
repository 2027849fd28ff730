#pragma once
// A world with physics installed, and the pieces the physics tests build their scenes from.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "analytic_planet.h"
#include "engine/core/core.h"
#include "engine/scene/physics_components.h"

namespace velmora::test {

// Remembers every contact and trigger its object hears of, and can act on them.
class ContactRecorder : public Behaviour {
    VELMORA_COMPONENT(ContactRecorder, Behaviour)
  public:
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
    std::function<void(ContactRecorder&)> onContact;

    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        if (onContact) onContact(*this);
    }
    void OnTriggerEnter(Collider& c) override {
        triggers.push_back(&c);
        if (onContact) onContact(*this);
    }
    [[nodiscard]] int events() const { return static_cast<int>(collisions.size() + triggers.size()); }
};

// The game's layers, as far as these tests need them.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kWeaponLayer = 8;
inline constexpr int kCoreLayer = 9;
inline constexpr int kShieldLayer = 10;
inline constexpr int kDebrisLayer = 11;

class PhysicsSceneTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    World world;
    PhysicsWorld& physics = InstallPhysics(world);

    PhysicsSceneTest() { world.log().SetEcho(false); }

    // position is local to the parent when there is one.
    GameObject* Object(const char* name, Vector3 position, int layer = kDefaultLayer,
                       Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->SetLayer(layer);
        o->transform().SetLocalPosition(position);
        return o;
    }
    Rigidbody* Body(GameObject* o, bool kinematic = false, bool gravity = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    SphereCollider* Sphere(GameObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    BoxCollider* Box(GameObject* o, Vector3 size, bool trigger = false) {
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    // A planet of radius 10 at the origin on the core layer.
    std::shared_ptr<AnalyticPlanet> Planet(float radius = 10.0f) {
        auto shape = std::make_shared<AnalyticPlanet>(Vector3{0.0f}, radius);
        GameObject* o = Object("Planet", Vector3{0.0f}, kCoreLayer);
        o->AddComponent<PlanetCollider>()->SetShape(shape);
        return shape;
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Weapons touch only the core and the shields; debris touches nothing.
    void UseGameLayers() {
        LayerCollisionMatrix m;
        m.SetMask(kWeaponLayer, LayerMask::Of({kCoreLayer, kShieldLayer}));
        m.SetMask(kDebrisLayer, LayerMask{});
        physics.SetLayerCollisionMatrix(m);
    }
};

}  // namespace velmora::test
