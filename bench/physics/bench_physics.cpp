// The cost of one physics frame with fifty bodies around a cratered planet: rocks falling and
// resting on it, tween-driven rockets skimming it, bullets (triggers) flying at it, and a shield.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analytic_planet.h"
#include "engine/core/core.h"
#include "engine/scene/physics_components.h"

namespace {

using namespace velmora;

constexpr int kWeapon = 8, kCore = 9, kShield = 10;

struct Scene {
    World world;
    PhysicsWorld& physics = InstallPhysics(world);
    std::shared_ptr<test::AnalyticPlanet> planet =
        std::make_shared<test::AnalyticPlanet>(Vector3{0.0f}, 10.0f);
    std::vector<GameObject*> rockets, bullets;
    float clock = 0.0f;

    Scene() {
        world.log().SetEcho(false);
        LayerCollisionMatrix m;
        m.SetMask(kWeapon, LayerMask::Of({kCore, kShield}));
        physics.SetLayerCollisionMatrix(m);
        // A planet already shot at: every query pays for its craters.
        Random& rng = world.random();
        for (int i = 0; i < 24; ++i)
            planet->Carve(Normalized(rng.InsideUnitSphere() + Vector3{0, 0.01f, 0}) * 10.0f, 1.5f);
        GameObject* p = world.CreateObject("Planet");
        p->SetLayer(kCore);
        p->AddComponent<PlanetCollider>()->SetShape(planet);

        GameObject* ship = world.CreateObject("Ship");
        ship->transform().SetPosition({0, 16, 0});
        ship->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* shield = world.CreateObject("Shield", &ship->transform());
        shield->SetLayer(kShield);
        shield->AddComponent<SphereCollider>()->radius = 3.0f;

        for (int i = 0; i < 20; ++i) {  // rocks
            GameObject* o = Spawn("Rock", Normalized(rng.InsideUnitSphere() + Vector3{0, 0.01f, 0}) * 13.0f);
            o->AddComponent<Rigidbody>()->useGravity = false;
            o->GetComponent<Rigidbody>()->velocity = -Normalized(o->transform().position()) * 4.0f;
            o->AddComponent<SphereCollider>()->radius = 0.4f;
        }
        for (int i = 0; i < 20; ++i) {  // rockets on a tween path
            GameObject* o = Spawn("Rocket", {0, 0, 0});
            o->AddComponent<Rigidbody>()->isKinematic = true;
            auto* c = o->AddComponent<CapsuleCollider>();
            c->radius = 0.15f;
            c->height = 0.8f;
            c->direction = 2;
            rockets.push_back(o);
        }
        for (int i = 0; i < 10; ++i) {  // bullets
            GameObject* o =
                Spawn("Bullet", Normalized(rng.InsideUnitSphere() + Vector3{0, 0.01f, 0}) * 25.0f);
            o->AddComponent<Rigidbody>()->useGravity = false;
            o->AddComponent<SphereCollider>()->isTrigger = true;
            bullets.push_back(o);
        }
        MoveRockets();
    }
    GameObject* Spawn(const char* name, Vector3 at) {
        GameObject* o = world.CreateObject(name);
        o->SetLayer(kWeapon);
        o->transform().SetPosition(at);
        return o;
    }
    void MoveRockets() {
        for (size_t i = 0; i < rockets.size(); ++i) {
            float a = clock * 0.7f + static_cast<float>(i) * 0.31f;
            float r = 10.6f + 0.8f * std::sin(clock * 2.0f + static_cast<float>(i));
            rockets[i]->transform().SetPosition({r * std::cos(a), r * std::sin(a) * 0.5f, r * std::sin(a)});
        }
    }
    void Frame(float dt) {
        clock += dt;
        MoveRockets();
        // Bullets that hit come back out to fly again (a pool would do this with a despawn).
        for (GameObject* b : bullets) {
            auto* rb = b->GetComponent<Rigidbody>();
            if (glm::length(b->transform().position()) < 11.0f) {
                b->SetActive(false);
                b->transform().SetPosition(
                    Normalized(world.random().InsideUnitSphere() + Vector3{0, 0.01f, 0}) * 25.0f);
                b->SetActive(true);
            }
            rb->velocity = -Normalized(b->transform().position()) * 30.0f;
        }
        world.Step(dt);
    }
};

void BM_PhysicsFrame50Bodies(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 90; ++i) scene.Frame(1.0f / 90.0f);  // rocks reach the surface
    for (auto _ : state) scene.Frame(1.0f / 90.0f);
}
BENCHMARK(BM_PhysicsFrame50Bodies)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep50Bodies(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 90; ++i) scene.Frame(1.0f / 90.0f);
    for (auto _ : state) scene.Frame(0.02f);  // exactly one fixed step per frame
}
BENCHMARK(BM_PhysicsStep50Bodies)->Unit(benchmark::kMicrosecond);

void BM_RaycastPlanetAndShield(benchmark::State& state) {
    Scene scene;
    LayerMask mask = LayerMask::Of({kCore, kShield});
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.physics.Raycast({0, 40, 0.5f}, {0, -1, 0}, 350, mask));
}
BENCHMARK(BM_RaycastPlanetAndShield)->Unit(benchmark::kMicrosecond);

// The same ray against the shield alone: what a query pays to bring the scene up to date.
void BM_RaycastShieldOnly(benchmark::State& state) {
    Scene scene;
    LayerMask mask = LayerMask::Of({kShield});
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.physics.Raycast({0, 40, 0.5f}, {0, -1, 0}, 350, mask));
}
BENCHMARK(BM_RaycastShieldOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
