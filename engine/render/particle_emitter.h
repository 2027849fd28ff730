#pragma once
// A CPU particle system: emits particles with constant start values from a disc or a sphere, moves
// them, and hands out camera-facing billboards to draw. Randomness comes from the caller, so a seeded
// run is repeatable.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/frame.h"

namespace velmora {

// Uniform values in [0, 1]; the caller decides the seed.
class UnitRandom {
  public:
    virtual ~UnitRandom() = default;
    [[nodiscard]] virtual float Next01() = 0;
};

// A small seeded generator (SplitMix64) for tests and tools without a random source of their own.
class SeededUnitRandom final : public UnitRandom {
  public:
    explicit SeededUnitRandom(std::uint64_t seed) : state_(seed) {}
    [[nodiscard]] float Next01() override;

  private:
    std::uint64_t state_;
};

enum class EmitterShape {
    Sphere,  // start points inside the sphere, moving outwards from its centre
    Disc,    // start points on a disc in the local xy plane, moving outwards within it
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

struct ParticleEmitterDesc {
    float startLifetime = 1.0f;  // seconds
    float startSize = 1.0f;
    float startSpeed = 5.0f;
    RenderColor startColor{1.0f};
    float startRotation = 0.0f;  // degrees; random in [0, startRotation]
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Sphere;
    float radius = 1.0f;
    float duration = 5.0f;  // length of one emission cycle
    bool looping = true;
    int maxParticles = 1000;
    glm::vec3 gravity{0.0f};
    // Fades alpha to 0 and shrinks nothing: explosions look best dying out rather than popping.
    bool fadeOut = true;
    ParticleBlend blend = ParticleBlend::Additive;
};

class ParticleEmitter {
  public:
    explicit ParticleEmitter(ParticleEmitterDesc desc = {}) : desc_(std::move(desc)) {}

    // Starts afresh: clears live particles and restarts the cycle, bursts included.
    void Play();
    // Stops emitting; live particles keep moving until their lifetime ends.
    void Stop();
    // Stops and clears every particle at once.
    void Clear();
    void Simulate(float dt, UnitRandom& random);

    [[nodiscard]] bool IsEmitting() const { return emitting_; }
    // Emitting, or still has particles to show.
    [[nodiscard]] bool IsAlive() const { return emitting_ || !particles_.empty(); }
    [[nodiscard]] std::size_t ParticleCount() const { return particles_.size(); }
    [[nodiscard]] float Time() const { return time_; }

    [[nodiscard]] float StartLifetime() const { return desc_.startLifetime; }
    void SetStartLifetime(float seconds) { desc_.startLifetime = seconds; }
    [[nodiscard]] float StartSize() const { return desc_.startSize; }
    void SetStartSize(float size) { desc_.startSize = size; }
    [[nodiscard]] float ShapeRadius() const { return desc_.radius; }
    [[nodiscard]] ParticleEmitterDesc& Desc() { return desc_; }
    [[nodiscard]] const ParticleEmitterDesc& Desc() const { return desc_; }

    // Billboards in world space: particles live in the emitter's local space and follow its transform.
    void AppendBillboards(const glm::mat4& localToWorld, std::vector<Billboard>& out) const;
    [[nodiscard]] ParticleItem MakeItem(const glm::mat4& localToWorld) const;

  private:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        RenderColor color{1.0f};
    };
    void Emit(int count, UnitRandom& random);

    ParticleEmitterDesc desc_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0.0f;             // within the current cycle
    float rateCarry_ = 0.0f;        // fractional particles owed by the rate
    std::vector<bool> burstFired_;  // in the current cycle
};

}  // namespace velmora
