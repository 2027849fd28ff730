#pragma once
#include <filesystem>

#include "synth.h"

namespace velmora::sounds {

// Writes a mono 16-bit PCM WAV file; false when the file cannot be written.
[[nodiscard]] bool WriteWav(const std::filesystem::path& path, const Sound& sound);

}  // namespace velmora::sounds
