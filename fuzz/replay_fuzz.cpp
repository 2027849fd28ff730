// The replay reader and its playback: any bytes either play or end in a ReplayParseError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    try {
        ScriptedInputSource source(
            ReplayScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.replay"));
        Input input;
        for (int frame = 0; frame < 64 && !source.Finished(); ++frame) {
            input.NewFrame(source.EventsUntil(frame * 0.25));
            (void)input.KeyHeld("Left");
        }
    } catch (const ReplayParseError&) {
    }
    return 0;
}
