/*
 * Runs a particle emitter from the component's fields. Desc() turns the fields into a description,
 * Play() builds a fresh emitter state from it, and LateUpdate advances that state by the frame's
 * game time. Most field edits therefore wait for the next Play, while start lifetime and size are
 * also passed to the running emitter.
 */
#include "engine/scene/particle_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/scene/render_registry.h"

namespace velmora {

// Copies the settings only; the copy's emitter and random sequence stay null until its own Awake.
// A new setting must be added to this list, or copies fall back to its default.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shape(o.shape),
      radius(o.radius),
      gravity(o.gravity),
      blend(o.blend),
      maxParticles(o.maxParticles),
      texture(o.texture) {}

ParticleEmitterDesc ParticleSystem::Desc() const {
    ParticleEmitterDesc d;
    d.startLifetime = startLifetime;
    d.startSize = startSize;
    d.startSpeed = startSpeed;
    d.startColor = RenderColor(startColor.r, startColor.g, startColor.b, startColor.a);
    d.rateOverTime = rateOverTime;
    // Clamps before the cast, as converting an out-of-range float to int is undefined. With
    // maxParticles 500, a count of 800 becomes 500, -3 becomes 0 and 2.7 becomes 2.
    for (auto& b : bursts)
        d.bursts.push_back({b.x, static_cast<int>(std::clamp(b.y, 0.0f, static_cast<float>(maxParticles)))});
    d.shape = shape;
    d.radius = radius;
    d.duration = duration;
    d.looping = looping;
    d.maxParticles = maxParticles;
    d.gravity = gravity;
    d.blend = blend;
    return d;
}

void ParticleSystem::Awake() {
    // Each effect draws its own sequence from the world's seed, so runs repeat exactly.
    random_ =
        std::make_unique<SeededUnitRandom>(static_cast<std::uint64_t>(world()->random().Range(1, 1 << 30)));
    emitter_ = std::make_unique<ParticleEmitter>(Desc());
}

// Assigns into the existing emitter, so pointers from emitter() stay valid across a replay. The
// random sequence is not restarted and carries on from the last play.
void ParticleSystem::Play() {
    if (!emitter_) emitter_ = std::make_unique<ParticleEmitter>(Desc());
    *emitter_ = ParticleEmitter(Desc());
    emitter_->Play();
}

void ParticleSystem::Stop() {
    if (emitter_) emitter_->Stop();
}

void ParticleSystem::Clear() {
    if (emitter_) emitter_->Clear();
}

void ParticleSystem::SetStartLifetime(float s) {
    startLifetime = s;
    if (emitter_) emitter_->SetStartLifetime(s);
}

void ParticleSystem::SetStartSize(float s) {
    startSize = s;
    if (emitter_) emitter_->SetStartSize(s);
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Of(*world()).particles.Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Of(*world()).particles.Remove(this);
    // With playOnAwake off, the next OnEnable does not rebuild the emitter, so old particles have
    // to be dropped here.
    Clear();
}

void ParticleSystem::LateUpdate() {
    // Play() before Awake creates an emitter but no random source, so nothing advances until Awake
    // has run.
    if (emitter_ && random_) emitter_->Simulate(world()->time().deltaTime, *random_);
}

}  // namespace velmora
