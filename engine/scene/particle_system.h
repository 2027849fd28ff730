#pragma once
// A particle effect on a scene object. It restarts every time its object is shown (effects come
// out of the pool and must play again), simulates in game time and draws as billboards.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/material.h"

namespace velmora {

template <>
struct EnumNames<EmitterShape> {
    static constexpr std::pair<EmitterShape, const char*> values[] = {{EmitterShape::Sphere, "Sphere"},
                                                                      {EmitterShape::Disc, "Disc"}};
};
template <>
struct EnumNames<ParticleBlend> {
    static constexpr std::pair<ParticleBlend, const char*> values[] = {{ParticleBlend::Alpha, "Alpha"},
                                                                       {ParticleBlend::Additive, "Additive"}};
};

class ParticleSystem : public Behaviour {
    VELMORA_COMPONENT(ParticleSystem, Behaviour)
  public:
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;  // plays whenever its object is shown
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor{1, 1, 1, 1};
    float rateOverTime = 0.0f;
    std::vector<Vector2> bursts;  // (time, count); a count above maxParticles emits maxParticles
    EmitterShape shape = EmitterShape::Sphere;
    float radius = 1.0f;
    Vector3 gravity{0, 0, 0};
    ParticleBlend blend = ParticleBlend::Additive;
    int maxParticles = 500;
    // The most particles one system may hold, and emit a second, as read from data.
    static constexpr int kMaxParticles = 10000;
    AssetRef<Texture> texture;
    static void Fields(FieldList<ParticleSystem>& f) {
        f.Add("duration", &ParticleSystem::duration)
            .Add("looping", &ParticleSystem::looping)
            .Add("playOnAwake", &ParticleSystem::playOnAwake)
            .Add("startLifetime", &ParticleSystem::startLifetime)
            .Add("startSpeed", &ParticleSystem::startSpeed)
            .Add("startSize", &ParticleSystem::startSize)
            .Add("startColor", &ParticleSystem::startColor)
            .Add("rateOverTime", &ParticleSystem::rateOverTime, FieldRange{0, kMaxParticles})
            .Add("bursts", &ParticleSystem::bursts)
            .Add("shape", &ParticleSystem::shape)
            .Add("radius", &ParticleSystem::radius)
            .Add("gravity", &ParticleSystem::gravity)
            .Add("blend", &ParticleSystem::blend)
            .Add("maxParticles", &ParticleSystem::maxParticles, FieldRange{0, kMaxParticles})
            .Add("texture", &ParticleSystem::texture);
    }

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);

    void Play();
    void Stop();
    void Clear();
    [[nodiscard]] bool isPlaying() const { return emitter_ && emitter_->IsEmitting(); }
    [[nodiscard]] bool IsAlive() const { return emitter_ && emitter_->IsAlive(); }
    [[nodiscard]] size_t particleCount() const { return emitter_ ? emitter_->ParticleCount() : 0; }
    // The constant start lifetime and size; setting them affects particles emitted from then on.
    void SetStartLifetime(float s);
    void SetStartSize(float s);
    [[nodiscard]] float shapeRadius() const { return radius; }
    [[nodiscard]] const ParticleEmitter* emitter() const { return emitter_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    [[nodiscard]] ParticleEmitterDesc Desc() const;
    std::unique_ptr<ParticleEmitter> emitter_;
    std::unique_ptr<SeededUnitRandom> random_;
};

}  // namespace velmora
