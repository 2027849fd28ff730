// The remote-configuration document reader: any bytes either give a record or are discarded, and a
// record read back from its own JSON is the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "game/services/ModelConfigGameServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    auto config = ParseModelConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!config) return 0;
    auto again = ParseModelConfig(ToJson(*config).dump());
    if (!again || !(*again == *config)) std::abort();
    return 0;
}
