#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace velmora {

namespace detail {
struct ClipData;
struct ClipAccess;
}  // namespace detail

// Decoded sound: 16-bit samples, interleaved, at the file's own rate and channel count. A clip is
// a cheap shared handle; a voice that plays it keeps the samples alive until it is done.
class AudioClip {
  public:
    AudioClip() = default;

    // WAV (any format SDL reads) or Ogg Vorbis, told apart by the file's first bytes.
    [[nodiscard]] static Result<AudioClip> Load(const std::filesystem::path& path);
    // Samples made in memory; `name` stands for the file in errors and in Name().
    [[nodiscard]] static Result<AudioClip> FromSamples(std::string name,
                                                       std::vector<std::int16_t> interleaved, int frequency,
                                                       int channels);

    [[nodiscard]] bool IsValid() const { return data_ != nullptr; }
    [[nodiscard]] const std::string& Name() const;
    [[nodiscard]] int Frequency() const;
    [[nodiscard]] int Channels() const;
    [[nodiscard]] std::int64_t Frames() const;
    // Seconds; 0 for an empty clip.
    [[nodiscard]] float Length() const;
    [[nodiscard]] std::span<const std::int16_t> Samples() const;

  private:
    friend struct detail::ClipAccess;
    std::shared_ptr<detail::ClipData> data_;
};

}  // namespace velmora
