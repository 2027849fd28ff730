/*
 * Timed behaviours for pooled objects, plus a spawner that runs once per world. The timed ones
 * start a coroutine when enabled, or on Play for the spawner of particles, and stop it in
 * OnDisable, so a wait begun in one use of a clone does not carry over into the next.
 */
#include "game/objects/PoolHelpers.h"

#include <limits>
#include <memory>

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/objects/SimplePool.h"

namespace velmora {

void AutoDeSpawn::OnEnable() {
    StartCoroutine(ieDespawn());
}
void AutoDeSpawn::OnDisable() {
    StopAllCoroutines();
}

Routine AutoDeSpawn::ieDespawn() {
    if (ignoreTimescale)
        co_await WaitForSecondsRealtime{timeDelay};
    else
        co_await WaitForSeconds{timeDelay};
    if (probalityNoDespawn <= 0.0f) SimplePool::Despawn(gameObject(), false);
}

void AutoDisable::OnEnable() {
    StartCoroutine(ieDisable());
}
void AutoDisable::OnDisable() {
    StopAllCoroutines();
}

Routine AutoDisable::ieDisable() {
    if (ignoreTimescale)
        co_await WaitForSecondsRealtime{timeDelay};
    else
        co_await WaitForSeconds{timeDelay};
    gameObject()->SetActive(false);
}

// The flag lives in a service slot of the world, keyed by a struct local to this function, so no
// other code can name it. The first call creates it and KeepAlive holds it, which keeps the
// returned reference valid. A plain static would be shared between worlds.
bool& SpawnOnceObject::isSpawned(World& world) {
    struct Spawned {
        bool value = false;
    };
    Spawned* s = world.Service<Spawned>();
    if (!s) {
        auto owned = std::make_shared<Spawned>();
        s = owned.get();
        world.SetService<Spawned>(s);
        world.KeepAlive(std::move(owned));
    }
    return s->value;
}

void SpawnOnceObject::Start() {
    bool& spawned = isSpawned(*world());
    if (spawned) return;
    // Set before cloning, so a SpawnOnceObject inside one of the templates finds the flag already
    // set and does not clone again.
    spawned = true;
    for (auto& p : prefabs)
        if (p.ptr) world()->Instantiate(p.ptr);
}

}  // namespace velmora

namespace velmora {

void MyParticle::Awake() {
    m_particle = GetComponentInChildren<ParticleSystem>(true);
}

void MyParticle::OnEnable() {
    float life = m_particle ? m_particle->startLifetime : 0.0f;
    StartCoroutine(ieDespawn(life));
    if (auto* tweens = world()->Service<TweenManager>()) {
        Transform& t = *transform();
        TweenDef def;
        // With speedBased, `duration` is read as units per second: the 10 units ahead take 2
        // seconds at a speed of 5. The despawn timer runs separately and may end the flight
        // earlier.
        def.speedBased = true;
        def.duration = world()->random().Range(minSpeed, maxSpeed);
        DOMove(*tweens, t, t.position() + 10.0f * t.forward(), def);
    }
}

void MyParticle::OnDisable() {
    StopAllCoroutines();
    // The tween belongs to the manager, not to this object, so it must be killed here or it could
    // go on moving a clone that is back in the pool.
    if (auto* tweens = world()->Service<TweenManager>()) KillTweens(*tweens, *transform());
}

Routine MyParticle::ieDespawn(float seconds) {
    co_await WaitForSeconds{seconds};
    SimplePool::Despawn(gameObject(), false);
}

void MySpawnParticle::Awake() {
    trSpawnPoint = transform()->GetChild(0);
    m_particle = GetComponent<ParticleSystem>();
}

void MySpawnParticle::OnDisable() {
    isPlaying = false;
    StopAllCoroutines();
}

void MySpawnParticle::Play(float delaySpawn) {
    isPlaying = true;
    // A second Play replaces the running spawn; without the stop both coroutines would make
    // copies.
    if (corouSpawn) StopCoroutine(corouSpawn);
    corouSpawn = StartCoroutine(ieSpawn(delaySpawn));
}

void MySpawnParticle::Stop() {
    if (corouSpawn) {
        StopCoroutine(corouSpawn);
        isPlaying = false;
    }
}

// Moves the child to a random point of the disc in its parent's local XY plane, then spawns at the
// child's world position. With radius 2, the draw (0.5, -0.25) gives (1, -0.5, 0). Without a child
// the copy appears at this object itself.
void MySpawnParticle::SpawnOne() {
    Transform* point = trSpawnPoint ? trSpawnPoint : transform();
    float r = m_particle ? m_particle->shapeRadius() : 0.0f;
    Vector2 c = world()->random().InsideUnitCircle();
    if (trSpawnPoint) trSpawnPoint->SetLocalPosition({c.x * r, c.y * r, 0});
    SimplePool::Spawn(world()->log(), particlePrefab, point->position(), point->rotation());
    ++spawned;
}

Routine MySpawnParticle::ieSpawn(float delaySpawn) {
    isPlaying = true;
    spawned = 0;
    int emision = world()->random().Range(minEmision, maxEmision);
    // An emission of none (or less) is an endless wait: a looping spawner makes its one copy and
    // then waits for ever, never a copy a frame.
    float interval =
        emision > 0 ? 1.0f / static_cast<float>(emision) : std::numeric_limits<float>::infinity();
    // An emission of 4 spaces copies 0.25 seconds apart; a positive delay replaces that interval,
    // even the endless one.
    if (delaySpawn > 0) interval = delaySpawn;
    // A looping spawner does not leave this loop by itself, so isPlaying stays true until Stop or
    // OnDisable.
    if (isLoop) {
        for (;;) {
            SpawnOne();
            co_await WaitForSeconds{interval};
        }
    }
    if (emision < 1) {
        isPlaying = false;
        co_return;
    }
    for (int i = 0; i < emision; ++i) {
        SpawnOne();
        co_await WaitForSeconds{interval};
    }
    // Reached one interval after the last copy, because the loop also waits after that one.
    isPlaying = false;
}

}  // namespace velmora
