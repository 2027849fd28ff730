#pragma once
// Whole-file writes that never leave half a file behind: the bytes go to a temporary file next to
// the target, reach the disk, and the temporary is renamed over the target in one step. A crash at
// any point leaves either the old file or the new one.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/core/result.h"

namespace velmora {

// Writes `bytes` as the whole content of `path`, replacing any file there. The folder must exist.
// The result is the number of bytes written, or why nothing was replaced.
[[nodiscard]] Result<std::size_t> WriteFileAtomically(const std::filesystem::path& path,
                                                      std::span<const std::uint8_t> bytes);

}  // namespace velmora
