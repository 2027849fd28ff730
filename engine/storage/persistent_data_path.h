#pragma once
// The application's persistent data folder as a world service: the folder the player's store lives
// in (--profile, else the default player data directory). Authoring tools write under it.
#include <filesystem>

namespace velmora {

struct PersistentDataPath {
    std::filesystem::path directory;
};

}  // namespace velmora
