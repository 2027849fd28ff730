/*
 * Reads a layer mask from JSON, taking an integer as the bits themselves and building an array up
 * one bit per layer.
 */
#include "engine/core/layer_mask.h"

#include <nlohmann/json.hpp>

namespace velmora {

void FieldTraits<LayerMask>::FromJson(LayerMask& o, const Json& v, const FieldContext& c) {
    if (v.is_number_integer()) {
        if (v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > std::int64_t{0xFFFFFFFF} ||
            (v.is_number_unsigned() && v.get<std::uint64_t>() > 0xFFFFFFFFu))
            c.Fail("a layer mask is a number from 0 to 4294967295");
        o.value = v.get<std::uint32_t>();
        return;
    }
    if (!v.is_array()) c.Fail("expected a layer mask: a number or an array of layer numbers");
    o.value = 0;
    for (auto& e : v) {
        if (!e.is_number_integer() || e.get<std::int64_t>() < 0 || e.get<std::int64_t>() > 31)
            c.Fail("layers are numbers 0..31");
        // The range check keeps the shift below 32. Repeated layers change nothing: [0, 5, 5]
        // gives 1 | 32 = 33.
        o.value |= 1u << e.get<int>();
    }
}

}  // namespace velmora
