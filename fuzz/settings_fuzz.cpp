// The settings file reader: any bytes either give settings or end in a LoadError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/json_file.h"
#include "game/shell/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    try {
        JsonFile file =
            ParseJson(std::string(reinterpret_cast<const char*>(data), size), "Config/settings.json");
        (void)ReadGameSettings(file);
    } catch (const LoadError&) {
    }
    return 0;
}
