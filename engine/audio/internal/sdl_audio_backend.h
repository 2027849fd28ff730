#pragma once
// SDL_mixer output with the voices mixed in its post-mix hook. Private to engine/audio.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/internal/audio_backend.h"

namespace velmora::detail {

class SdlAudioBackend final : public AudioBackend {
  public:
    struct Options {
        int frequency = 44100;
        int bufferFrames = 1024;
        int voices = 32;
        // Forces an SDL driver ("dummy"); null takes SDL_AUDIODRIVER or SDL's own choice.
        const char* driver = nullptr;
        // Where the backend reports a failure it plays on through (a clip it cannot convert).
        std::function<void(const std::string&)> log;
    };

    // Null, with the reason in `error`, when SDL cannot open that driver.
    [[nodiscard]] static std::unique_ptr<SdlAudioBackend> Open(const Options& options, std::string& error);
    ~SdlAudioBackend() override;

    [[nodiscard]] std::string_view DriverName() const override { return driver_; }
    void Start(int index, const ClipData& clip, const std::atomic<float>* groupGain, bool loop,
               float volume) override;
    void Halt(int index) override;
    void SetVolume(int index, float volume) override;

  private:
    struct Voice {
        const std::int16_t* pcm = nullptr;  // device-format frames
        std::int64_t frames = 0;
        std::int64_t position = 0;
        bool active = false;
        bool loop = false;
        float volume = 1.0f;
        const std::atomic<float>* groupGain = nullptr;
    };

    SdlAudioBackend() = default;
    static void PostMix(void* self, std::uint8_t* stream, int length);
    void Mix(std::int16_t* out, int samples);
    const std::vector<std::int16_t>& DevicePcm(const ClipData& clip) const;

    std::string driver_;
    std::function<void(const std::string&)> log_;
    int frequency_ = 0;
    int channels_ = 0;
    std::mutex mutex_;  // guards voices_ and mixBuffer_ against the mixing thread
    std::vector<Voice> voices_;
    std::vector<float> mixBuffer_;
};

}  // namespace velmora::detail
