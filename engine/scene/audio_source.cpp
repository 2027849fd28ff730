/*
 * Copies the settings into an emitter at each Play and sounds it through the world's device, so a
 * changed clip, volume, loop or group reaches the emitter only at the next Play.
 */
#include "engine/scene/audio_source.h"

namespace velmora {

// The playing voice belongs to the original: a copy shares the settings, not the sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume(other.volume) {}

AudioDevice* AudioSource::device() const {
    World* w = world();
    return w ? w->Service<AudioDevice>() : nullptr;
}

void AudioSource::Play() {
    AudioDevice* out = device();
    if (!out || !isActiveAndEnabled()) return;
    emitter_.clip = clip ? *clip.Get() : AudioClip{};
    // Clears the group left by an earlier Play, which would otherwise stay when the name is now
    // empty or there is no mixer.
    emitter_.output = {};
    if (!outputAudioMixerGroup.empty()) {
        // A device was found above, so world() is not null here.
        if (AudioMixer* mixer = world()->Service<AudioMixer>())
            emitter_.output = mixer->FindGroup(outputAudioMixerGroup);
    }
    emitter_.loop = loop;
    emitter_.volume = volume;
    emitter_.Play(*out);
}

void AudioSource::Stop() {
    if (AudioDevice* out = device()) emitter_.Stop(*out);
}

bool AudioSource::isPlaying() const {
    const AudioDevice* out = device();
    return out && emitter_.IsPlaying(*out);
}

float AudioSource::length() const {
    return clip ? clip->Length() : 0.0f;
}

void AudioSource::OnEnable() {
    // Enabling the source again starts the clip over, since disabling stopped it.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace velmora
