#pragma once
// Small behaviours templates carry to manage their own life in the pool.
#include <vector>

#include "engine/core/core.h"
#include "engine/scene/line_renderer.h"
#include "engine/scene/particle_system.h"

namespace velmora {

// Returns its object to the pool after a delay (game time, or real time when ignoreTimescale),
// unless probalityNoDespawn is positive.
class AutoDeSpawn : public Behaviour {
    VELMORA_COMPONENT(AutoDeSpawn, Behaviour)
  public:
    float timeDelay = 1.0f;
    bool ignoreTimescale = false;
    float probalityNoDespawn = -1.0f;
    static void Fields(FieldList<AutoDeSpawn>& f) {
        f.Add("timeDelay", &AutoDeSpawn::timeDelay)
            .Add("ignoreTimescale", &AutoDeSpawn::ignoreTimescale)
            .Add("probalityNoDespawn", &AutoDeSpawn::probalityNoDespawn);
    }
    void OnEnable() override;
    void OnDisable() override;
    Routine ieDespawn();
};

// Hides its object (without returning it to the pool) after a delay.
class AutoDisable : public Behaviour {
    VELMORA_COMPONENT(AutoDisable, Behaviour)
  public:
    float timeDelay = 1.0f;
    bool ignoreTimescale = false;
    static void Fields(FieldList<AutoDisable>& f) {
        f.Add("timeDelay", &AutoDisable::timeDelay).Add("ignoreTimescale", &AutoDisable::ignoreTimescale);
    }
    void OnEnable() override;
    void OnDisable() override;
    Routine ieDisable();
};

// Clears its trail when its object is hidden, so a reused clone starts without a streak.
class AutoClearTrail : public Behaviour {
    VELMORA_COMPONENT(AutoClearTrail, Behaviour)
  public:
    TrailRenderer* m_trail = nullptr;
    void Awake() override { m_trail = GetComponent<TrailRenderer>(); }
    void OnDisable() override {
        if (m_trail) m_trail->Clear();
    }
};

// A particle projectile: flies straight ahead and returns to the pool after its particles' lifetime.
class MyParticle : public Behaviour {
    VELMORA_COMPONENT(MyParticle, Behaviour)
  public:
    float minSpeed = 5.0f;
    float maxSpeed = 10.0f;
    ParticleSystem* m_particle = nullptr;
    static void Fields(FieldList<MyParticle>& f) {
        f.Add("minSpeed", &MyParticle::minSpeed).Add("maxSpeed", &MyParticle::maxSpeed);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine ieDespawn(float seconds);
};

// Scatters copies of a particle template over a disc around its first child.
class MySpawnParticle : public Behaviour {
    VELMORA_COMPONENT(MySpawnParticle, Behaviour)
  public:
    TemplateRef particlePrefab;
    int minEmision = 1;
    int maxEmision = 1;
    bool isLoop = false;
    Transform* trSpawnPoint = nullptr;
    ParticleSystem* m_particle = nullptr;
    RoutineHandle corouSpawn;
    bool isPlaying = false;
    static void Fields(FieldList<MySpawnParticle>& f) {
        f.Add("particlePrefab", &MySpawnParticle::particlePrefab)
            .Add("minEmision", &MySpawnParticle::minEmision, FieldRange{0, 1000})
            .Add("maxEmision", &MySpawnParticle::maxEmision, FieldRange{0, 1000})
            .Add("isLoop", &MySpawnParticle::isLoop);
    }
    MySpawnParticle() = default;
    MySpawnParticle(const MySpawnParticle& o)
        : Behaviour(o),
          particlePrefab(o.particlePrefab),
          minEmision(o.minEmision),
          maxEmision(o.maxEmision),
          isLoop(o.isLoop) {}
    void Awake() override;
    void OnDisable() override;
    void Play(float delaySpawn);
    void Stop();
    Routine ieSpawn(float delaySpawn);
    int spawned = 0;  // copies made since the last Play, for tests and the state dump

  private:
    void SpawnOne();
};

// Clones its templates once per world, whichever instance first runs.
class SpawnOnceObject : public Behaviour {
    VELMORA_COMPONENT(SpawnOnceObject, Behaviour)
  public:
    std::vector<TemplateRef> prefabs;
    // Whether some instance in `world` has cloned its templates (kept with the world).
    static bool& isSpawned(World& world);
    static void Fields(FieldList<SpawnOnceObject>& f) { f.Add("prefabs", &SpawnOnceObject::prefabs); }
    void Start() override;
};

}  // namespace velmora
