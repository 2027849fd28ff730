/*
 * Checks the engine's rotations, rounding, interpolation and random ranges at the inputs where
 * they are easiest to get wrong. Rotations are mostly judged by where they send a vector, since a
 * quaternion and its negative are the same rotation.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"

using namespace velmora;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerComposesZThenXThenY) {
    ExpectNear(Euler(0, 90, 0) * kVectorForward, {1, 0, 0});
    ExpectNear(Euler(90, 0, 0) * kVectorForward, {0, -1, 0});
    ExpectNear(Euler(0, 0, 90) * kVectorRight, {0, 1, 0});
}

// Angles read back from 0 up to 360, so a pitch of -10 comes out as 350 and a roll of 360 as 0.
TEST(MathTest, EulerReadBackStaysInRangeWithPitchInMinus90To90) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},       {{0, -30, 0}, {0, 330, 0}}, {{30, 45, 60}, {30, 45, 60}},
        {{-45, 200, 10}, {315, 200, 10}}, {{0, 0, 360}, {0, 0, 0}},
    };
    for (auto& c : cases) ExpectNear(EulerAngles(Euler(c.in)), c.out, 1e-2f);
}

TEST(MathTest, DegenerateRotationsNeverGiveNaN) {
    ExpectNear(LookRotation({0, 0, 0}) * kVectorForward, kVectorForward);
    // Straight up is parallel to the usual up vector, so a plain cross product would be zero here.
    ExpectNear(LookRotation({0, 1, 0}) * kVectorForward, {0, 1, 0});
    ExpectNear(LookRotation({0, -5, 0}) * kVectorForward, {0, -1, 0});
    // Opposite vectors have no single rotation axis, so one must be picked.
    ExpectNear(FromToRotation({0, 0, -1}, {0, 0, 1}) * Vector3(0, 0, -1), {0, 0, 1});
    ExpectNear(FromToRotation({0, 0, -1}, {0, 0, -3}) * Vector3(1, 0, 0), {1, 0, 0});
    // A zero vector has no direction; the result is no rotation.
    ExpectNear(FromToRotation({0, 0, -1}, {0, 0, 0}) * Vector3(1, 2, 3), {1, 2, 3});
    ExpectNear(Normalized(Vector3{0, 0, 0}), {0, 0, 0});
    Quaternion look = LookRotation({1, 0, 0});
    ExpectNear(look * kVectorUp, kVectorUp);
}

TEST(MathTest, RoundingIsHalfToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {2164.5f, 2164}, {-2.5f, -2}, {0.49f, 0}, {1.51f, 2}};
    for (auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    // The remainder keeps the dividend's sign: -10, not 350.
    EXPECT_FLOAT_EQ(FMod(-370.0f, 360.0f), -10.0f);
    // The factor is clamped to 1, otherwise this would give 20.
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(RandomTest, RangesFollowTheirBoundsAndSeedsRepeat) {
    Random r(42);
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, giving 6, 7 or 8; the float range may
        // reach its own.
        int v = r.Range(6, 9);
        EXPECT_GE(v, 6);
        EXPECT_LT(v, 9);
        sawHigh |= v == 8;
        float f = r.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f);
    }
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(r.Range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
