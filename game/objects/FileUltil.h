#pragma once
// Whole files on the device's file system. Writes are atomic (a temporary file renamed over the
// old one), so a crash never leaves half a file; reading or deleting a missing file is an error
// that names it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace velmora {

struct FileUltil {
    static bool IsFileExists(const std::string& pathfile);
    // True once the file is gone; a missing file is an error.
    static Result<bool> DeleteFile(const std::string& pathfile);
    // Creates the folders before the last "/" when missing (a path with no "/" is in the current
    // folder) and makes `bytes` the whole file. With isReplace an existing file is given up first;
    // either way the content is replaced. The result is the number of bytes written.
    static Result<std::size_t> WriteFile(const std::string& pathfile, std::span<const std::uint8_t> bytes,
                                         bool isReplace);
    static Result<std::size_t> WriteFile(const std::string& pathfile, const std::string& text,
                                         bool isReplace);
    // The whole file; a missing one, or one larger than kMaxReadBytes, is an error naming it.
    static constexpr std::size_t kMaxReadBytes = 64u << 20;
    static Result<std::string> ReadFile(const std::string& pathfile);
    static Result<std::vector<std::uint8_t>> ReadFileByte(const std::string& pathfile);
};

}  // namespace velmora
