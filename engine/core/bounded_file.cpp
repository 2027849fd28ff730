/*
 * Loads a file into a string under a size bound, checked up front where the size is known and
 * again while reading, so a pipe or a file that grows meanwhile is held to it too.
 */
#include "engine/core/bounded_file.h"

#include <fstream>

namespace velmora {

// A unit is used only when it divides the size exactly, so no text is rounded: 2097152 is "2 MiB",
// but 1536 stays "1536 bytes".
std::string ByteSizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

Result<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                    const std::string& name) {
    const std::string shown = name.empty() ? file.string() : name;
    const auto tooLarge = [&] {
        return Error{shown, 0,
                     "the file is larger than " + ByteSizeText(maxBytes) + ", the most it may hold"};
    };
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return Error{shown, 0, "cannot read " + file.string()};
    if (std::filesystem::is_directory(status)) return Error{shown, 0, "is a folder, not a file"};
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec && size > maxBytes) return tooLarge();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{shown, 0, "cannot read " + file.string()};
    std::string text;
    char buffer[1 << 16];
    // The last, short read fails yet still delivers bytes, so the count is tested as well.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        // The text never exceeds the bound, so this subtraction cannot wrap, while adding the two
        // sizes could.
        if (got > maxBytes - text.size()) return tooLarge();
        text.append(buffer, got);
    }
    if (in.bad()) return Error{shown, 0, "cannot read " + file.string()};
    return text;
}

}  // namespace velmora
