#pragma once
// What the device asks of an output: start, halt and re-level voices by slot. The device keeps
// the clip and the group alive while a slot uses them, so a backend may hold plain pointers.
// Private to engine/audio.
#include <atomic>
#include <string_view>

#include "engine/audio/internal/clip_data.h"

namespace velmora::detail {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    [[nodiscard]] virtual std::string_view DriverName() const = 0;
    // Plays `clip` on slot `index` from its first frame, replacing whatever played there.
    // `groupGain` is null for a voice routed to no group.
    virtual void Start(int index, const ClipData& clip, const std::atomic<float>* groupGain, bool loop,
                       float volume) = 0;
    virtual void Halt(int index) = 0;
    virtual void SetVolume(int index, float volume) = 0;
};

// No output: voices exist only on the device's clock.
class NullAudioBackend final : public AudioBackend {
  public:
    [[nodiscard]] std::string_view DriverName() const override { return "null"; }
    void Start(int, const ClipData&, const std::atomic<float>*, bool, float) override {}
    void Halt(int) override {}
    void SetVolume(int, float) override {}
};

}  // namespace velmora::detail
