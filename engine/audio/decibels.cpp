/*
 * Turns decibels into a linear factor, 10 to the power dB/20: -20 gives 0.1.
 */
#include "engine/audio/decibels.h"

#include <algorithm>
#include <cmath>

namespace velmora {

float DecibelsToGain(float decibels) {
    if (std::isnan(decibels) || decibels <= kSilenceDecibels) {
        return 0.0f;
    }
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

}  // namespace velmora
