#pragma once
// The samples behind an AudioClip handle. Private to engine/audio.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace velmora::detail {

struct ClipData {
    std::string name;
    int frequency = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved

    // The same sound at the open device's rate and channel count, made on first play (main
    // thread) and read by the mixing thread while a voice holds this clip.
    mutable std::vector<std::int16_t> devicePcm;
    mutable int deviceFrequency = 0;
    mutable int deviceChannels = 0;

    [[nodiscard]] std::int64_t Frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
};

struct ClipAccess {
    static const std::shared_ptr<ClipData>& Data(const AudioClip& clip) { return clip.data_; }
};

}  // namespace velmora::detail
