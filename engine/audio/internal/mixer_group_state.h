#pragma once
// The live state of one mixer group. Private to engine/audio.
#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"

namespace velmora::detail {

struct MixerGroupState {
    std::string name;
    std::string exposed;  // parameter name, empty when not exposed
    int parent = -1;      // index in the mixer's list, -1 for the root
    float decibels = 0.0f;
    // This group's gain times its parents'; written on the main thread, read while mixing.
    std::atomic<float> gain{1.0f};
};

struct MixerGroupAccess {
    static const std::shared_ptr<MixerGroupState>& State(const AudioMixerGroup& group) {
        return group.state_;
    }
};

}  // namespace velmora::detail
