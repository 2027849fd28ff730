/*
 * Checks, deletes, writes and reads whole files, and reports failures as Error values that carry
 * the path. Both WriteFile overloads end in the same atomic write, and both readers share one size
 * limit.
 */
#include "game/objects/FileUltil.h"

#include <filesystem>

#include "engine/core/bounded_file.h"
#include "engine/storage/atomic_file.h"

namespace velmora {

namespace fs = std::filesystem;

bool FileUltil::IsFileExists(const std::string& pathfile) {
    // The error_code overload does not throw on a file system error; the answer is then false, as
    // it is for a folder.
    std::error_code ec;
    return fs::is_regular_file(pathfile, ec);
}

Result<bool> FileUltil::DeleteFile(const std::string& pathfile) {
    std::error_code ec;
    // fs::remove would also delete an empty folder, so only regular files get past this check.
    if (!fs::is_regular_file(pathfile, ec)) return Error{pathfile, 0, "no such file"};
    if (!fs::remove(pathfile, ec)) return Error{pathfile, 0, "cannot delete: " + ec.message()};
    return true;
}

Result<std::size_t> FileUltil::WriteFile(const std::string& pathfile, std::span<const std::uint8_t> bytes,
                                         bool isReplace) {
    if (pathfile.empty() || pathfile.back() == '/') return Error{pathfile, 0, "not a file name"};
    std::error_code ec;
    const auto slash = pathfile.rfind('/');
    // "saves/a/b.txt" creates "saves/a". A slash at position 0, as in "/b.txt", means the root
    // folder, so there is nothing to create.
    if (slash != std::string::npos && slash > 0) {
        fs::create_directories(pathfile.substr(0, slash), ec);
        if (ec) return Error{pathfile, 0, "cannot create its folder: " + ec.message()};
    }
    if (fs::is_directory(pathfile, ec)) return Error{pathfile, 0, "is a folder"};
    // Giving up the old file first would open a moment with no file at all; the atomic rename
    // replaces it in one step, which is what isReplace asks for, and also what happens without it.
    (void)isReplace;
    return WriteFileAtomically(pathfile, bytes);
}

Result<std::size_t> FileUltil::WriteFile(const std::string& pathfile, const std::string& text,
                                         bool isReplace) {
    // Views the text's bytes without copying them; `text` outlives the call, so the span stays
    // valid.
    return WriteFile(pathfile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                     isReplace);
}

Result<std::vector<std::uint8_t>> FileUltil::ReadFileByte(const std::string& pathfile) {
    std::error_code ec;
    if (!fs::is_regular_file(pathfile, ec)) return Error{pathfile, 0, "no such file"};
    Result<std::string> text = ReadBoundedFile(pathfile, kMaxReadBytes);
    if (!text.Ok()) return text.Error();
    // Copies the text byte by byte into unsigned values; zero bytes are kept, since the length
    // comes from the string and not from a terminator.
    return std::vector<std::uint8_t>(text.Value().begin(), text.Value().end());
}

Result<std::string> FileUltil::ReadFile(const std::string& pathfile) {
    std::error_code ec;
    if (!fs::is_regular_file(pathfile, ec)) return Error{pathfile, 0, "no such file"};
    return ReadBoundedFile(pathfile, kMaxReadBytes);
}

}  // namespace velmora
