/*
 * Checks curve evaluation on, between and outside the keys, for smooth, straight and stepped
 * curves, and that added keys are kept in time order.
 */
#include "engine/tween/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(AnimationCurve, Evaluates) {
    const float kInf = std::numeric_limits<float>::infinity();
    // Given out of order on purpose: the curve sorts its keys.
    const AnimationCurve bump({{1.0f, 0.0f, 0, 0}, {0.0f, 0.0f, 0, 0}, {0.5f, 2.0f, 0, 0}});
    // The line rises from 1 to 5 over two seconds, so at 0.5 it gives 1 + 0.5 * 2 = 2.
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
    // Infinite tangents make a step: the value stays 1 until the key at time 1, where it becomes
    // 3.
    const AnimationCurve stepped({{0.0f, 1.0f, 0, kInf}, {1.0f, 3.0f, kInf, 0}});
    struct Case {
        const char* name;
        const AnimationCurve* curve;
        float time, value;
    };
    const Case cases[] = {
        {"on a key", &bump, 0.5f, 2.0f},
        {"between flat keys", &bump, 0.25f, 1.0f},
        {"before the first key", &bump, -3.0f, 0.0f},
        {"after the last key", &line, 9.0f, 5.0f},
        {"along a line", &line, 0.5f, 2.0f},
        {"stepped holds", &stepped, 0.9f, 1.0f},
        {"stepped lands", &stepped, 1.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f);
    }
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve added;
    added.AddKey({1.0f, 4.0f});
    added.AddKey({0.0f, 2.0f});
    EXPECT_EQ(added.keys().front().time, 0.0f);
}

}  // namespace
}  // namespace velmora
