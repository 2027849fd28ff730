/*
 * Keeps an emitter to one voice by stopping the stored handle before playing again.
 */
#include "engine/audio/audio_emitter.h"

namespace velmora {

void AudioEmitter::Play(AudioDevice& device) {
    device.Stop(voice_);
    voice_ = device.PlayClip(clip, output, loop, volume);
}

void AudioEmitter::Stop(AudioDevice& device) {
    device.Stop(voice_);
    voice_ = {};
}

}  // namespace velmora
