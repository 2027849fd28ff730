#include "engine/audio/decibels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora {
namespace {

TEST(DecibelsToGain, MapsLevelsToLinearGain) {
    struct Case {
        float decibels;
        float gain;
    };
    const Case cases[] = {
        {0.0f, 1.0f},
        {-6.0206f, 0.5f},
        {-20.0f, 0.1f},
        {-49.9f, 0.0031989f},
        {-79.99f, 0.00010012f},
        {-80.0f, 0.0f},  // the silence floor itself is silent
        {-90.0f, 0.0f},  // the "off" level of the settings switches
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {6.0206f, 2.0f},
        {40.0f, 10.0f},  // boosts stop at +20 dB
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-9f) << c.decibels << " dB";
    }
}

}  // namespace
}  // namespace velmora
