#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/voice_handle.h"

namespace velmora {

// One clip with its settings, playing on at most one voice: what a scene object's audio source
// wraps. Playing again restarts the clip from its beginning, so an emitter never overlaps itself.
class AudioEmitter {
  public:
    AudioClip clip;
    AudioMixerGroup output;
    bool loop = false;
    float volume = 1.0f;

    void Play(AudioDevice& device);
    void Stop(AudioDevice& device);
    [[nodiscard]] bool IsPlaying(const AudioDevice& device) const { return device.IsPlaying(voice_); }
    [[nodiscard]] VoiceHandle Voice() const { return voice_; }

  private:
    VoiceHandle voice_;
};

}  // namespace velmora
