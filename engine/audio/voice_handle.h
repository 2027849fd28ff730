#pragma once
#include <cstdint>

namespace velmora {

// One playing clip on the device: the voice's slot and the generation of that slot's use, so a
// handle kept after its voice was stopped or reused reads as "not playing" instead of touching
// whatever plays there now.
struct VoiceHandle {
    static constexpr std::uint32_t kNoVoice = 0xffffffffu;
    std::uint32_t index = kNoVoice;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsValid() const { return index != kNoVoice; }
    friend bool operator==(const VoiceHandle&, const VoiceHandle&) = default;
};

}  // namespace velmora
