#pragma once
// A scene object's sound: one clip with its settings, played through the world's audio device and
// routed by name to a group of the world's mixer.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/core.h"

namespace velmora {

// The device is the world's AudioDevice service; the group named by outputAudioMixerGroup is looked
// up, at each Play, in the world's AudioMixer service. Without a device the source is silent;
// without a mixer, or with a group the mixer does not have, it plays at full level.
//
// A hidden or disabled source is silent: Play does nothing and hiding stops it. Copies (clones,
// pooled spawns) take the settings and start silent.
class AudioSource : public Behaviour {
    VELMORA_COMPONENT(AudioSource, Behaviour)
  public:
    AssetRef<AudioClip> clip;
    std::string outputAudioMixerGroup;
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1.0f;

    static void Fields(FieldList<AudioSource>& f) {
        f.Add("clip", &AudioSource::clip)
            .Add("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
            .Add("loop", &AudioSource::loop)
            .Add("playOnAwake", &AudioSource::playOnAwake)
            .Add("volume", &AudioSource::volume);
    }

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    // Starts the clip from its beginning, cutting off what this source was playing.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const;
    // The clip's length in seconds; 0 without a clip.
    [[nodiscard]] float length() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] AudioDevice* device() const;

    AudioEmitter emitter_;
};

}  // namespace velmora
