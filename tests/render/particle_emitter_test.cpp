/*
 * Steps particle emitters and a trail buffer through time and checks what is alive after each
 * stretch. An emitter needs Play before Simulate has anything to emit; Stop ends emission but lets
 * live particles run out, and a new Play clears them and starts the cycle over. Random numbers
 * come from seeded sources passed into Simulate, so runs repeat. The trail takes explicit times
 * instead and drops points by age.
 */
#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/render/trail_buffer.h"

namespace velmora {
namespace {

ParticleEmitterDesc BurstOnly(int count, float lifetime) {
    ParticleEmitterDesc d;
    d.rateOverTime = 0.0f;
    d.bursts = {{0.0f, count}};
    d.startLifetime = lifetime;
    d.looping = false;
    d.duration = 1.0f;
    return d;
}

void Advance(ParticleEmitter& e, UnitRandom& r, float seconds, float dt = 1.0f / 90.0f) {
    // Fixed steps, as a game loop would make. The small margin stops a t that rounding left a hair
    // below the end from adding one more step.
    for (float t = 0; t < seconds - 1e-6f; t += dt) e.Simulate(dt, r);
}

TEST(ParticleEmitterTest, BurstEmitsItsCountOnceThenParticlesExpire) {
    SeededUnitRandom random(7);
    ParticleEmitter e(BurstOnly(25, 0.5f));
    e.Play();
    // The burst is set for time 0, so the first step already emits it.
    e.Simulate(1.0f / 90.0f, random);
    EXPECT_EQ(e.ParticleCount(), 25u);
    Advance(e, random, 0.3f);
    EXPECT_EQ(e.ParticleCount(), 25u);  // no second burst within the cycle
    // About 0.61 seconds have passed by now, beyond the lifetime of 0.5.
    Advance(e, random, 0.3f);
    EXPECT_EQ(e.ParticleCount(), 0u);
}

TEST(ParticleEmitterTest, RateEmitsPerSecond) {
    SeededUnitRandom random(1);
    ParticleEmitterDesc d;
    d.rateOverTime = 30.0f;
    d.startLifetime = 10.0f;
    ParticleEmitter e(d);
    e.Play();
    Advance(e, random, 2.0f, 0.01f);
    // 30 per second for 2 seconds makes 60. The lifetime of 10 keeps them all alive, and the
    // tolerance of 1 allows for a fraction carried between steps.
    EXPECT_NEAR(static_cast<double>(e.ParticleCount()), 60.0, 1.0);
}

TEST(ParticleEmitterTest, StopLetsLiveParticlesDie) {
    SeededUnitRandom random(3);
    ParticleEmitterDesc d;
    d.rateOverTime = 100.0f;
    d.startLifetime = 0.5f;
    ParticleEmitter e(d);
    e.Play();
    Advance(e, random, 0.25f);
    e.Stop();
    const std::size_t live = e.ParticleCount();
    ASSERT_GT(live, 0u);
    e.Simulate(0.01f, random);
    EXPECT_LE(e.ParticleCount(), live);  // nothing new
    EXPECT_GT(e.ParticleCount(), 0u);    // and nothing cut short
    EXPECT_TRUE(e.IsAlive());
    // With the step above this makes 0.51 seconds since Stop, so even the youngest particle has
    // outlived its 0.5.
    Advance(e, random, 0.5f);
    EXPECT_EQ(e.ParticleCount(), 0u);
    EXPECT_FALSE(e.IsAlive());
}

// A pooled explosion is shown again and again; each Play must start it afresh, bursts included.
TEST(ParticleEmitterTest, PlayRestartsAndBurstsAgain) {
    SeededUnitRandom random(5);
    ParticleEmitter e(BurstOnly(12, 5.0f));
    e.Play();
    Advance(e, random, 2.0f);  // past the non-looping cycle: emission has ended
    EXPECT_FALSE(e.IsEmitting());
    EXPECT_EQ(e.ParticleCount(), 12u);
    e.Play();
    // Play itself removes the old particles, before any step; the burst comes back with the next
    // Simulate.
    EXPECT_EQ(e.ParticleCount(), 0u);
    e.Simulate(0.01f, random);
    EXPECT_EQ(e.ParticleCount(), 12u);
}

TEST(ParticleEmitterTest, ShapesKeepStartPointsInsideTheRadiusAndSeedsRepeat) {
    for (EmitterShape shape : {EmitterShape::Sphere, EmitterShape::Disc}) {
        ParticleEmitterDesc d = BurstOnly(200, 1.0f);
        d.shape = shape;
        d.radius = 3.0f;
        // Without speed, particles are still at their start points after the step, so the
        // positions below test the shape alone.
        d.startSpeed = 0.0f;
        ParticleEmitter a(d), b(d);
        // Two separate sources with the same seed: sharing one would give the second emitter later
        // numbers and different points.
        SeededUnitRandom ra(42), rb(42);
        a.Play();
        b.Play();
        a.Simulate(0.01f, ra);
        b.Simulate(0.01f, rb);
        const ParticleItem ia = a.MakeItem(glm::mat4(1.0f)), ib = b.MakeItem(glm::mat4(1.0f));
        ASSERT_EQ(ia.billboards.size(), 200u);
        for (std::size_t i = 0; i < ia.billboards.size(); ++i) {
            const glm::vec3 p = ia.billboards[i].position;
            EXPECT_LE(glm::length(p), 3.0f + 1e-4f);
            if (shape == EmitterShape::Disc) {
                EXPECT_NEAR(p.z, 0.0f, 1e-5f);
            }
            EXPECT_EQ(p, ib.billboards[i].position);
        }
        EXPECT_FLOAT_EQ(a.ShapeRadius(), 3.0f);
    }
}

TEST(TrailBufferTest, PointsExpireAndClearEmpties) {
    TrailDesc d;
    d.lifetime = 1.0f;
    d.minVertexDistance = 0.5f;
    TrailBuffer t(d);
    t.AddPoint({0, 0, 0}, 0.0f);
    t.AddPoint({0.1f, 0, 0}, 0.1f);  // too close: skipped
    t.AddPoint({1, 0, 0}, 0.5f);
    t.AddPoint({2, 0, 0}, 1.2f);  // the first point has expired
    // At time 1.2 the first point's age is 1.2, over the lifetime of 1, while the point added at
    // 0.5 is 0.7 old and stays.
    ASSERT_EQ(t.Points().size(), 2u);
    EXPECT_EQ(t.Points().front().position, glm::vec3(1, 0, 0));
    const LineItem line = t.MakeLine(1.2f, {2.5f, 0, 0});
    // Two stored points plus the current head, which is passed in and not stored.
    ASSERT_EQ(line.points.size(), 3u);
    EXPECT_LT(line.pointColors.front().a, line.pointColors.back().a);  // the tail has faded
    t.Clear();
    // After Clear the head is alone, and a single point makes no line.
    EXPECT_TRUE(t.MakeLine(1.2f, {3, 0, 0}).points.empty());
}

}  // namespace
}  // namespace velmora
