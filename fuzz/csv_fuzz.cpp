// The data-table reader: any bytes either give records or end in a CsvError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/objects/CSVSerializer.h"
#include "game/shell/GameDataMgr.h"

namespace {

// Gives the reader a whole number, a fraction and a list to convert in one record.
struct Numbers {
    int id = 0;
    float weight = 0;
    std::vector<int> levels;
    static void Fields(velmora::FieldList<Numbers>& f) {
        f.Add("id", &Numbers::id).Add("weight", &Numbers::weight).Add("levels", &Numbers::levels);
    }
};

}  // namespace

// Each reader has its own try block, so an input that the first rejects still reaches the others.
// Only LoadError is caught; another exception type escapes and ends the run as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)CSVSerializer::Deserialize<GameDataMgr::DataPlanet>(text, "dataPlanet");
    } catch (const LoadError&) {
    }
    try {
        (void)CSVSerializer::Deserialize<Numbers>(text, "numbers");
    } catch (const LoadError&) {
    }
    try {
        (void)CSVSerializer::DeserializeIdValue<Numbers>(text, 0, 1, {}, "idvalue");
    } catch (const LoadError&) {
    }
    return 0;
}
