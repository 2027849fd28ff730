#pragma once
// Reading a whole file whose size has a bound. Every text the game reads from its data folder or
// from the player's folder goes through here with the bound of its kind (see "Limits on data" in
// docs/architecture.md), so a huge or endless file is refused with its name instead of filling
// memory.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace velmora {

// The bounds of the engine's readers, in bytes.
inline constexpr std::size_t kMaxDataTableBytes = 4u << 20;  // CSV tables and other text resources
inline constexpr std::size_t kMaxJsonFileBytes = 8u << 20;   // templates, scenes, materials, settings, mixers

// "4 MiB", "512 KiB" or "100 bytes", for messages.
[[nodiscard]] std::string ByteSizeText(std::size_t bytes);

// The whole file, or an error naming `name` (the file's path when empty): missing, a folder,
// unreadable, or larger than `maxBytes`. A regular file's size is checked before anything is read;
// anything else is read in pieces and given up as soon as it passes the bound.
[[nodiscard]] Result<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                  const std::string& name = {});

}  // namespace velmora
