/*
 * Plays clips by mixing its voices in software on top of SDL_mixer's output. Starting a voice
 * converts its clip to the device's format once, keeps the result in the clip, and points a slot
 * of the voice table at those samples. SDL's audio thread then asks for each output buffer, and
 * the active voices are summed in float and added to what the buffer already holds. One mutex
 * guards the table and the sum buffer between the two threads. Slots hold raw pointers to samples
 * and group gain, so both must outlive the voice or the slot must be halted first.
 */
#include "engine/audio/internal/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace velmora::detail {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const Options& options, std::string& error) {
    if (options.driver != nullptr) {
        // Override priority lets this choice win over the SDL_AUDIODRIVER environment variable.
        // The hint is reset right after the init call, whether it worked or not, so it does not
        // force later ones.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver, SDL_HINT_OVERRIDE);
    }
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (options.driver != nullptr) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!initialised) {
        error = SDL_GetError();
        return nullptr;
    }
    // 16-bit samples always (the mixing below writes them); the rate and channel count may be
    // whatever the card prefers, clips are converted to it.
    if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // From here on the destructor closes the device and the subsystem, so the failure paths above
    // are the only ones that clean up by hand.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Uint16 format = 0;
    // The card may have been opened with another rate or channel count than asked for; conversion
    // and mixing use these values read back.
    Mix_QuerySpec(&backend->frequency_, &format, &backend->channels_);
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver != nullptr ? driver : "sdl";
    backend->log_ = options.log;
    backend->voices_.resize(static_cast<std::size_t>(std::max(1, options.voices)));
    // A length in samples, not frames: 1024 frames on a stereo device give 2048 floats. A larger
    // request from SDL is mixed in several passes.
    backend->mixBuffer_.resize(
        static_cast<std::size_t>(std::max(256, options.bufferFrames) * backend->channels_));
    // SDL_mixer's own channels stay unused: every voice is mixed in the post-mix hook.
    Mix_AllocateChannels(0);
    // Set last, because the audio thread may call the hook at once and reads the voice table and
    // the buffer, which must have their final sizes by then.
    Mix_SetPostMix(&SdlAudioBackend::PostMix, backend.get());
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // The hook holds a raw pointer to this object, so it is removed before the device closes and
    // the members are destroyed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The clip's stored format is the cache key, set before the conversion so that a failed one is not
// retried on each play. The backend's own format is fixed after opening, so it fills a clip's
// vector once and the pointers voices take into it stay valid.
const std::vector<std::int16_t>& SdlAudioBackend::DevicePcm(const ClipData& clip) const {
    if (clip.deviceFrequency == frequency_ && clip.deviceChannels == channels_) {
        return clip.devicePcm;
    }
    clip.devicePcm.clear();
    clip.deviceFrequency = frequency_;
    clip.deviceChannels = channels_;
    if (clip.frequency == frequency_ && clip.channels == channels_) {
        clip.devicePcm = clip.samples;
        return clip.devicePcm;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.frequency, AUDIO_S16SYS,
                           static_cast<Uint8>(channels_), frequency_);
    // A clip that cannot be converted is left empty, so its voices play nothing; said once, since
    // the empty result is kept for this device format like a converted one.
    const auto fail = [&](const char* step) {
        if (log_)
            log_("audio: cannot convert \"" + clip.name + "\" (" + std::to_string(clip.frequency) + " Hz, " +
                 std::to_string(clip.channels) + " channels) to the device's " + std::to_string(frequency_) +
                 " Hz, " + std::to_string(channels_) + " channels (" + step + ": " + SDL_GetError() +
                 "); it plays silently");
    };
    if (stream == nullptr) {
        fail("SDL_NewAudioStream");
        return clip.devicePcm;
    }
    const int bytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
    // The flush pushes out the samples the converter still holds back; without it the end of the
    // sound would be missing.
    if (SDL_AudioStreamPut(stream, clip.samples.data(), bytes) != 0 || SDL_AudioStreamFlush(stream) != 0) {
        fail("SDL_AudioStreamPut");
    } else {
        clip.devicePcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) /
                              sizeof(std::int16_t));
        const int got = SDL_AudioStreamGet(stream, clip.devicePcm.data(),
                                           static_cast<int>(clip.devicePcm.size() * sizeof(std::int16_t)));
        // Cut to what was really read; an error result (negative) leaves the clip empty.
        clip.devicePcm.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0);
    }
    SDL_FreeAudioStream(stream);
    return clip.devicePcm;
}

void SdlAudioBackend::Start(int index, const ClipData& clip, const std::atomic<float>* groupGain, bool loop,
                            float volume) {
    // Converted before the lock is taken, so a long clip does not hold up the audio thread.
    const std::vector<std::int16_t>& pcm = DevicePcm(clip);
    std::lock_guard lock(mutex_);
    Voice& voice = voices_[static_cast<std::size_t>(index)];
    voice.pcm = pcm.data();
    voice.frames = static_cast<std::int64_t>(pcm.size()) / channels_;
    voice.position = 0;
    // A clip with no frames never becomes active, so the mixer does not read through its pointer,
    // which may be null.
    voice.active = voice.frames > 0;
    voice.loop = loop;
    voice.volume = volume;
    voice.groupGain = groupGain;
}

// Clears the whole slot, pointers included. Once this returns the audio thread no longer reads the
// clip's samples or the group gain through it.
void SdlAudioBackend::Halt(int index) {
    std::lock_guard lock(mutex_);
    voices_[static_cast<std::size_t>(index)] = Voice{};
}

// Heard from the next callback on, since a running mix holds the lock for its whole buffer.
void SdlAudioBackend::SetVolume(int index, float volume) {
    std::lock_guard lock(mutex_);
    voices_[static_cast<std::size_t>(index)].volume = volume;
}

void SdlAudioBackend::PostMix(void* self, std::uint8_t* stream, int length) {
    static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                             length / static_cast<int>(sizeof(std::int16_t)));
}

// Runs on SDL's audio thread. Works in blocks of the preallocated buffer so it never allocates.
void SdlAudioBackend::Mix(std::int16_t* out, int samples) {
    std::lock_guard lock(mutex_);
    // Whole frames only, so no frame is split between two passes. With a 2048-sample block, a
    // request for 5000 samples is mixed as 2048, 2048 and 904.
    const int block = static_cast<int>(mixBuffer_.size()) / channels_ * channels_;
    for (int done = 0; done < samples; done += block) {
        const int count = std::min(block, samples - done);
        const int frames = count / channels_;
        std::fill(mixBuffer_.begin(), mixBuffer_.begin() + count, 0.0f);
        for (Voice& voice : voices_) {
            if (!voice.active) {
                continue;
            }
            // Read once per voice and block. Relaxed order is enough because no other data depends
            // on this value; a voice without a group plays at its own volume.
            const float gain =
                voice.volume * (voice.groupGain ? voice.groupGain->load(std::memory_order_relaxed) : 1.0f);
            for (int f = 0; f < frames && voice.active; ++f) {
                const std::int16_t* frame = voice.pcm + voice.position * channels_;
                float* mixed = mixBuffer_.data() + f * channels_;
                for (int c = 0; c < channels_; ++c) {
                    mixed[c] += static_cast<float>(frame[c]) * gain;
                }
                // A looping voice goes on from frame 0 within the same block, leaving no gap. A
                // one-shot turns inactive, which also ends the frame loop.
                if (++voice.position >= voice.frames) {
                    voice.position = 0;
                    voice.active = voice.loop;
                }
            }
        }
        std::int16_t* target = out + done;
        for (int i = 0; i < count; ++i) {
            // Summing in float lets loud voices pass the 16-bit range; the clamp comes before the
            // narrowing, which would otherwise wrap. 20000 plus 20000 gives 32767, not -25536.
            const float sum = static_cast<float>(target[i]) + mixBuffer_[static_cast<std::size_t>(i)];
            target[i] = static_cast<std::int16_t>(std::lrint(std::clamp(sum, -32768.0f, 32767.0f)));
        }
    }
}

}  // namespace velmora::detail
