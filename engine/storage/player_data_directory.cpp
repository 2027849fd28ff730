/*
 * Picks the player data folder from XDG_DATA_HOME and a home folder, asking the password database
 * only when HOME is unset or empty.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/storage/storage.h"

namespace velmora {

std::filesystem::path DefaultPlayerDataDirectory(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and must be ignored, or the store would move with the
    // working directory.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "velmora";
    // With no home folder either, the result is relative: ./.local/share/velmora under the working
    // directory.
    const std::filesystem::path base =
        (home && *home) ? std::filesystem::path(home) : std::filesystem::path(".");
    return base / ".local" / "share" / "velmora";
}

std::filesystem::path DefaultPlayerDataDirectory() {
    const char* home = std::getenv("HOME");
    std::string fromPasswd;
    if (!home || !*home) {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        // pw_dir points into buffer, which dies with this block, so the text is copied out.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            fromPasswd = found->pw_dir;
        // A failed lookup leaves this empty, which the two-argument overload treats as unset.
        home = fromPasswd.c_str();
    }
    return DefaultPlayerDataDirectory(std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace velmora
