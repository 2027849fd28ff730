/*
 * Decodes sound files into interleaved 16-bit samples behind a shared handle. AudioClip::Load
 * picks a decoder from the first four bytes. The WAV path converts through ToSigned16, the Ogg
 * path decodes in chunks, and both end in FromSamples, which checks rate, channels and frame count
 * before it builds the ClipData. The accessors give zero or empty values for a default-constructed
 * clip.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/audio/internal/clip_data.h"

namespace velmora {
namespace {

Error ErrorFor(const std::filesystem::path& path, std::string message) {
    return Error{path.string(), 0, std::move(message)};
}

// SDL reads every WAV encoding it knows (PCM, float, ADPCM, ...); the stream turns it into
// 16-bit samples at the file's own rate and channel count.
Result<std::vector<std::int16_t>> ToSigned16(const std::filesystem::path& path, const SDL_AudioSpec& wav,
                                             const Uint8* bytes, Uint32 length) {
    std::vector<std::int16_t> out;
    // Samples already in the machine's 16-bit format need no stream. The integer division drops an
    // odd trailing byte, so 7 bytes give 3 samples and the copy takes 6.
    if (wav.format == AUDIO_S16SYS) {
        out.resize(length / sizeof(std::int16_t));
        std::memcpy(out.data(), bytes, out.size() * sizeof(std::int16_t));
        return out;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq);
    if (stream == nullptr) {
        return ErrorFor(path, std::string("unsupported sample format: ") + SDL_GetError());
    }
    // The flush tells the stream that no more input follows, so it converts what it still holds
    // back; without it the available count below could come up short.
    bool ok =
        SDL_AudioStreamPut(stream, bytes, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(std::int16_t));
        ok = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(std::int16_t))) >= 0;
    }
    SDL_FreeAudioStream(stream);
    if (!ok) {
        return ErrorFor(path, std::string("cannot convert samples: ") + SDL_GetError());
    }
    return out;
}

Result<AudioClip> LoadWav(const std::filesystem::path& path) {
    SDL_AudioSpec wav{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.string().c_str(), &wav, &bytes, &length) == nullptr) {
        return ErrorFor(path, std::string("bad WAV file: ") + SDL_GetError());
    }
    auto samples = ToSigned16(path, wav, bytes, length);
    // ToSigned16 has copied the samples, so SDL's buffer is freed before the check, on success and
    // failure alike.
    SDL_FreeWAV(bytes);
    if (!samples) {
        return samples.Error();
    }
    return AudioClip::FromSamples(path.string(), std::move(samples).Value(), wav.freq, wav.channels);
}

Result<AudioClip> LoadOgg(const std::filesystem::path& path) {
    OggVorbis_File file;
    if (ov_fopen(path.string().c_str(), &file) != 0) {
        return ErrorFor(path, "bad Ogg Vorbis file");
    }
    const vorbis_info* info = ov_info(&file, -1);
    // Missing info leaves channels and rate at 0, which FromSamples rejects.
    const int channels = info != nullptr ? info->channels : 0;
    const int frequency = info != nullptr ? static_cast<int>(info->rate) : 0;
    std::vector<std::int16_t> samples;
    char buffer[8192];
    int section = 0;
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    long got = 0;
    // ov_read returns a byte count, 0 at the end, or a negative code for damaged data, which also
    // ends the loop and fails the clip below. The 2 and 1 ask for signed 16-bit words, so a return
    // of 4096 adds 2048 samples.
    while ((got = ov_read(&file, buffer, sizeof buffer, bigEndian, 2, 1, &section)) > 0) {
        const std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        std::memcpy(samples.data() + at, buffer, static_cast<std::size_t>(got));
    }
    ov_clear(&file);
    if (got < 0) {
        return ErrorFor(path, "corrupt Ogg Vorbis data");
    }
    return AudioClip::FromSamples(path.string(), std::move(samples), frequency, channels);
}

}  // namespace

Result<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ErrorFor(path, "cannot open the file");
    }
    // Zero-filled, so a file shorter than four bytes matches neither tag and gets the final error.
    char magic[4] = {};
    in.read(magic, sizeof magic);
    in.close();
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        return LoadWav(path);
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        return LoadOgg(path);
    }
    return ErrorFor(path, "not a WAV or Ogg Vorbis file");
}

Result<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> interleaved,
                                         int frequency, int channels) {
    if (frequency < 1000 || frequency > 384000) {
        return Error{name, 0, "sample rate " + std::to_string(frequency) + " Hz is out of range"};
    }
    if (channels < 1 || channels > 8) {
        return Error{name, 0, std::to_string(channels) + " channels is out of range"};
    }
    // The channel check must come first, since this divides by the channel count. Five samples in
    // 2 channels fail; an empty vector passes and gives a valid clip without samples.
    if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        return Error{name, 0, "the samples do not fill a whole number of frames"};
    }
    auto data = std::make_shared<detail::ClipData>();
    data->name = std::move(name);
    data->frequency = frequency;
    data->channels = channels;
    data->samples = std::move(interleaved);
    AudioClip clip;
    clip.data_ = std::move(data);
    return clip;
}

const std::string& AudioClip::Name() const {
    static const std::string kNone;
    return data_ ? data_->name : kNone;
}

int AudioClip::Frequency() const {
    return data_ ? data_->frequency : 0;
}
int AudioClip::Channels() const {
    return data_ ? data_->channels : 0;
}
std::int64_t AudioClip::Frames() const {
    return data_ ? data_->Frames() : 0;
}

// Dividing as double keeps the fraction: 66150 frames at 44100 Hz give 1.5 seconds.
float AudioClip::Length() const {
    return data_ ? static_cast<float>(static_cast<double>(data_->Frames()) / data_->frequency) : 0.0f;
}

// The span does not own the samples, so it must not outlive the last handle to this data.
std::span<const std::int16_t> AudioClip::Samples() const {
    return data_ ? std::span<const std::int16_t>(data_->samples) : std::span<const std::int16_t>();
}

}  // namespace velmora
