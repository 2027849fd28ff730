#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/voice_handle.h"

namespace velmora {

enum class AudioBackendKind {
    Sdl,   // SDL_mixer on the default driver (or SDL_AUDIODRIVER), SDL's dummy driver without a device
    Null,  // no output at all; the same voices and timeline
};

struct AudioDeviceDef {
    AudioBackendKind backend = AudioBackendKind::Sdl;
    int frequency = 44100;
    int bufferFrames = 1024;
    // Clips that can sound at once; the oldest voice is taken over when all are busy.
    int voices = 32;
    // Seconds on the clock that decides when a voice has finished. Voices end on this clock, not
    // on the sound card, so a headless run and a run with sound agree exactly. Default: a steady
    // wall clock.
    std::function<double()> clock;
    // Where the device's one line goes when it cannot use a sound card. Default: standard error.
    std::function<void(std::string_view)> log;
};

// The output: voices that play clips, each routed to a mixer group. Main thread only.
//
// The SDL backend opens the device through SDL_mixer and mixes the voices itself in SDL_mixer's
// post-mix hook: each voice adds its clip (converted once to the device's rate and channels)
// times its volume times its group's gain. Levels are exact floats rather than SDL_mixer's 128
// channel steps, a voice starts and stops atomically with respect to the sound card (no buffer
// at full level before a muted group applies), and a level change is heard within one buffer.
//
// Only one SDL device can be open at a time; opening a second gives a null one (and a log line).
class AudioDevice {
  public:
    // Never fails: without a usable sound card it plays through SDL's dummy driver, and if even
    // that cannot open, through the null backend.
    [[nodiscard]] static AudioDevice Open(const AudioDeviceDef& def = {});

    AudioDevice(AudioDevice&&) noexcept;
    AudioDevice& operator=(AudioDevice&&) noexcept;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // "null", "dummy", "disk", "pulseaudio", ...
    [[nodiscard]] std::string_view DriverName() const;

    // Starts `clip` from its beginning; an invalid clip gives an invalid handle. `volume` is
    // clamped to [0, 1].
    [[nodiscard]] VoiceHandle PlayClip(const AudioClip& clip, const AudioMixerGroup& group = {},
                                       bool loop = false, float volume = 1.0f);
    // Stopping a stale or invalid handle does nothing.
    void Stop(VoiceHandle voice);
    void StopAll();
    [[nodiscard]] bool IsPlaying(VoiceHandle voice) const;
    // Live volume change of a playing voice.
    void SetVolume(VoiceHandle voice, float volume);
    [[nodiscard]] int PlayingCount() const;

  private:
    struct Impl;
    explicit AudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
