#pragma once
// Sound files and clips made on the spot for the audio tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace velmora::test {

enum class WavEncoding { Unsigned8, Signed16, Float32 };

// A mono file of `frames` frames that alternates +level and -level every `period` frames
// (level in [-1, 1]).
void WriteSquareWav(const std::filesystem::path& path, WavEncoding encoding, int frequency, int frames,
                    float level, int period = 50);
// A mono Ogg Vorbis file of a 440 Hz tone.
void WriteToneOgg(const std::filesystem::path& path, int frequency, int frames);

// A mono 16-bit clip at constant magnitude `amplitude`, alternating sign every 50 frames.
[[nodiscard]] AudioClip SquareClip(int frequency, int frames, std::int16_t amplitude);

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace velmora::test
