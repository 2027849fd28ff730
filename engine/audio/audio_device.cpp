/*
 * Plays clips on a fixed number of voices, timing them on the device's clock while a backend makes
 * the sound. Open chooses the backend, and PlayClip picks a slot, starts the backend voice of the
 * same index and records the clip in the slot table. A voice that reaches its end keeps its slot
 * until it is stopped or replaced, so the queries compare times instead of looking for empty
 * slots.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/internal/audio_backend.h"
#include "engine/audio/internal/clip_data.h"
#include "engine/audio/internal/mixer_group_state.h"
#include "engine/audio/internal/quiet_alsa.h"
#include "engine/audio/internal/sdl_audio_backend.h"
#include "engine/core/slot_pool.h"

namespace velmora {
namespace {

// SDL_mixer is one device per process; a second SDL device would close the first one's output.
std::atomic<bool> sdlDeviceOpen{false};

// std::clamp would pass not-a-number through, so it becomes silence first.
float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

// Voices as the game sees them: which clip plays in each slot, since when on the device's clock,
// and whether it repeats. This table alone answers IsPlaying, for every backend alike. Slot i is the
// backend's voice i; a slot is empty once its voice was stopped.
struct AudioDevice::Impl {
    // Start and length are in seconds. The two pointers own what the backend was given by plain
    // reference, so a slot must not go while its voice is still being mixed.
    struct Slot {
        bool loop = false;
        double start = 0.0;
        double length = 0.0;
        std::shared_ptr<detail::ClipData> clip;
        std::shared_ptr<detail::MixerGroupState> group;
    };

    std::unique_ptr<detail::AudioBackend> backend;
    // Set just for the device that claimed sdlDeviceOpen, so destroying a silent second device
    // does not clear the first one's claim.
    bool ownsSdl = false;
    std::function<double()> clock;
    std::uint32_t voiceCount = 1;
    SlotPool<VoiceTag, Slot> slots;

    ~Impl() {
        // The backend closes before the flag clears, or another device could open SDL while this
        // one is still shutting down. The slots are destroyed after this body, so their clips
        // outlive the backend.
        backend.reset();
        if (ownsSdl) {
            sdlDeviceOpen.store(false);
        }
    }

    // A voice sounds from its start up to, but not including, its end: a 2 second clip started at
    // 10.0 sounds at 11.9 and not at 12.0. A looping voice sounds until its slot is emptied.
    [[nodiscard]] static bool Sounding(const Slot* slot, double now) {
        return slot != nullptr && (slot->loop || now - slot->start < slot->length);
    }

    // A free slot, else the one that started longest ago.
    [[nodiscard]] std::uint32_t PickSlot(double now) const {
        // Slot 0 can seed the search: if it is not sounding the loop returns at once, so the
        // comparison below never meets an empty slot. With starts of 5.0, 3.0 and 4.0, all busy,
        // slot 1 is taken; on a tie the lower index wins.
        std::uint32_t oldest = 0;
        for (std::uint32_t i = 0; i < voiceCount; ++i) {
            const Slot* slot = slots.At(i);
            if (!Sounding(slot, now)) {
                return i;
            }
            if (slot->start < slots.At(oldest)->start) {
                oldest = i;
            }
        }
        return oldest;
    }

    // Halt must come first, because removing the slot can free samples the backend is still
    // reading.
    void Release(VoiceHandle voice) {
        backend->Halt(static_cast<int>(voice.index));
        slots.Remove(voice);
    }
};

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;

// A moved-from device has no Impl and nothing to stop.
AudioDevice::~AudioDevice() {
    if (impl_) {
        StopAll();
    }
}

AudioDevice AudioDevice::Open(const AudioDeviceDef& def) {
    auto impl = std::make_unique<Impl>();
    impl->voiceCount = static_cast<std::uint32_t>(std::max(1, def.voices));
    impl->clock = def.clock;
    if (!impl->clock) {
        // The lambda copies the origin, so the default clock counts from about 0 at Open.
        const auto origin = std::chrono::steady_clock::now();
        impl->clock = [origin] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
        };
    }
    const auto log = [&def](const std::string& line) {
        if (def.log) {
            def.log(line);
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    };

    if (def.backend == AudioBackendKind::Sdl) {
        // The exchange sets the flag and reads its old value in one step, so two calls cannot both
        // find it free.
        if (sdlDeviceOpen.exchange(true)) {
            log("audio: a sound device is already open; this one plays silently");
        } else {
            impl->ownsSdl = true;
            // The backend keeps its own copy of the sink: it outlives this call and `def`.
            const auto keptLog = [sink = def.log](const std::string& line) {
                if (sink) {
                    sink(line);
                } else {
                    std::fprintf(stderr, "%s\n", line.c_str());
                }
            };
            detail::SdlAudioBackend::Options options{def.frequency, def.bufferFrames, def.voices, nullptr,
                                                     keptLog};
            const detail::QuietAlsa quiet;
            std::string why;
            impl->backend = detail::SdlAudioBackend::Open(options, why);
            if (!impl->backend) {
                options.driver = "dummy";
                std::string whyDummy;
                impl->backend = detail::SdlAudioBackend::Open(options, whyDummy);
                if (impl->backend) {
                    log("audio: no sound device (" + why + "); playing through SDL's dummy driver");
                } else {
                    log("audio: no sound device (" + why + "), nor SDL's dummy driver (" + whyDummy +
                        "); sound is off");
                }
            }
        }
    }
    // No backend exists here if the null one was asked for, another SDL device is open, or both
    // SDL attempts failed.
    if (!impl->backend) {
        impl->backend = std::make_unique<detail::NullAudioBackend>();
    }
    return AudioDevice(std::move(impl));
}

std::string_view AudioDevice::DriverName() const {
    return impl_->backend->DriverName();
}

VoiceHandle AudioDevice::PlayClip(const AudioClip& clip, const AudioMixerGroup& group, bool loop,
                                  float volume) {
    const auto& data = detail::ClipAccess::Data(clip);
    // A clip without frames would end the moment it starts, so it is refused before it can take
    // over another voice.
    if (!data || data->Frames() == 0) {
        return {};
    }
    const double now = impl_->clock();
    const std::uint32_t index = impl_->PickSlot(now);
    const auto& groupState = detail::MixerGroupAccess::State(group);
    // The backend replaces what played in the slot before the slot lets go of the old clip.
    impl_->backend->Start(static_cast<int>(index), *data, groupState ? &groupState->gain : nullptr, loop,
                          ClampVolume(volume));
    auto slot = std::make_unique<Impl::Slot>();
    slot->loop = loop;
    slot->start = now;
    slot->length = static_cast<double>(data->Frames()) / data->frequency;
    slot->clip = data;
    slot->group = groupState;
    return impl_->slots.Put(index, std::move(slot));
}

void AudioDevice::Stop(VoiceHandle voice) {
    // After a takeover the old handle is stale; this check keeps it from halting the newer clip in
    // that slot.
    if (impl_->slots.Contains(voice)) {
        impl_->Release(voice);
    }
}

void AudioDevice::StopAll() {
    for (std::uint32_t i = 0; i < impl_->voiceCount; ++i) {
        // This also empties the slots of voices that ended by themselves.
        if (const VoiceHandle voice = impl_->slots.IdAt(i)) {
            impl_->Release(voice);
        }
    }
}

bool AudioDevice::IsPlaying(VoiceHandle voice) const {
    return Impl::Sounding(impl_->slots.Get(voice), impl_->clock());
}

void AudioDevice::SetVolume(VoiceHandle voice, float volume) {
    if (impl_->slots.Contains(voice)) {
        impl_->backend->SetVolume(static_cast<int>(voice.index), ClampVolume(volume));
    }
}

int AudioDevice::PlayingCount() const {
    // One clock reading judges every voice at the same moment.
    const double now = impl_->clock();
    int playing = 0;
    for (std::uint32_t i = 0; i < impl_->voiceCount; ++i) {
        if (Impl::Sounding(impl_->slots.At(i), now)) {
            ++playing;
        }
    }
    return playing;
}

}  // namespace velmora
