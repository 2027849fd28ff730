#include "engine/core/layer_mask.h"

#include <nlohmann/json.hpp>

namespace velmora {

void FieldTraits<LayerMask>::FromJson(LayerMask& o, const Json& v, const FieldContext& c) {
    if (v.is_number_integer()) {
        o.value = v.get<std::uint32_t>();
        return;
    }
    if (!v.is_array()) c.Fail("expected a layer mask: a number or an array of layer numbers");
    o.value = 0;
    for (auto& e : v) {
        if (!e.is_number_integer() || e.get<int>() < 0 || e.get<int>() > 31)
            c.Fail("layers are numbers 0..31");
        o.value |= 1u << e.get<int>();
    }
}

}  // namespace velmora
