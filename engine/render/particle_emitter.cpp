/*
 * Runs particles on the CPU and turns the live ones into billboards. Play arms a cycle; each
 * Simulate call first ages, moves and removes existing particles, then has Emit add what the
 * bursts and the rate owe. Both sources share one particle cap. The sequence of random draws is
 * part of the result, so reordering them changes what a seeded run produces.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// The top 24 bits fit a float exactly, and dividing by 16777215 makes both 0 and 1 reachable.
float SeededUnitRandom::Next01() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>((1u << 24) - 1);
}

namespace {

// A uniform z spreads directions evenly over the sphere, while uniform angles would crowd the
// poles. For z = 0.6 the circle's radius s is 0.8.
glm::vec3 RandomDirection(UnitRandom& r) {
    const float z = r.Next01() * 2.0f - 1.0f;
    const float a = r.Next01() * 6.28318530718f;
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(a), s * std::sin(a), z};
}

}  // namespace

void ParticleEmitter::Play() {
    particles_.clear();
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    burstFired_.assign(desc_.bursts.size(), false);
}

void ParticleEmitter::Stop() {
    emitting_ = false;
}

void ParticleEmitter::Clear() {
    emitting_ = false;
    particles_.clear();
}

// Particles beyond maxParticles are dropped, not owed to a later step.
void ParticleEmitter::Emit(int count, UnitRandom& r) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < desc_.maxParticles; ++i) {
        Particle p;
        glm::vec3 dir;
        if (desc_.shape == EmitterShape::Sphere) {
            dir = RandomDirection(r);
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the volume.
            p.position = dir * desc_.radius * std::cbrt(r.Next01());
        } else {
            const float a = r.Next01() * 6.28318530718f;
            dir = {std::cos(a), std::sin(a), 0.0f};
            // Area grows with the radius squared, hence the square root: a draw of 0.25 gives half
            // the radius.
            p.position = dir * desc_.radius * std::sqrt(r.Next01());
        }
        p.velocity = dir * desc_.startSpeed;
        p.lifetime = desc_.startLifetime;
        p.size = desc_.startSize;
        p.rotation = desc_.startRotation * r.Next01();
        p.color = desc_.startColor;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt, UnitRandom& random) {
    if (dt <= 0.0f) return;
    // Age and move what is alive first, so particles emitted this step start at age 0.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += desc_.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    float remaining = dt;
    // Splits dt at cycle ends: with duration 5, time 4.9 and dt 0.3, it runs 0.1, wraps, then runs
    // 0.2.
    while (remaining > 0.0f && emitting_) {
        const float step = std::min(remaining, std::max(0.0f, desc_.duration - time_));
        const float end = time_ + step;
        // Bursts due by the end of this step; one at time 0 fires on the first step after Play.
        burstFired_.resize(desc_.bursts.size(), false);
        for (std::size_t i = 0; i < desc_.bursts.size(); ++i) {
            if (!burstFired_[i] && desc_.bursts[i].time <= end) {
                burstFired_[i] = true;
                Emit(desc_.bursts[i].count, random);
            }
        }
        rateCarry_ += desc_.rateOverTime * step;
        // The fraction carries over: 2.5 owed emits 2 and keeps 0.5 for later.
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n, random);
        time_ = end;
        remaining -= step;
        if (time_ >= desc_.duration) {
            // A cycle of no length cannot loop: it would burst again on every step.
            if (!desc_.looping || desc_.duration <= 0.0f) {
                emitting_ = false;
            } else {
                time_ = 0.0f;
                burstFired_.assign(desc_.bursts.size(), false);
            }
        }
    }
}

void ParticleEmitter::AppendBillboards(const glm::mat4& toWorld, std::vector<Billboard>& out) const {
    // The cube root of the volume change gives one average scale: axes scaled 1, 1 and 8 give 2.
    // The absolute value keeps mirrored transforms positive.
    const float scale = std::cbrt(std::abs(glm::determinant(glm::mat3(toWorld))));
    for (const Particle& p : particles_) {
        Billboard b;
        b.position = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        b.size = p.size * scale;
        b.color = p.color;
        if (desc_.fadeOut && p.lifetime > 0) b.color.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
        b.rotation = p.rotation;
        out.push_back(b);
    }
}

ParticleItem ParticleEmitter::MakeItem(const glm::mat4& toWorld) const {
    ParticleItem item;
    item.blend = desc_.blend;
    AppendBillboards(toWorld, item.billboards);
    return item;
}

}  // namespace velmora
