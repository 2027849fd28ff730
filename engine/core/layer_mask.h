#pragma once
// A set of layers (bit i = layer i). In data: a number, or an array of layer numbers.
#include <cstdint>

#include "engine/core/fields.h"

namespace velmora {

struct LayerMask {
    std::uint32_t value = 0;
    [[nodiscard]] bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static LayerMask Of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int l : layers) m.value |= 1u << l;
        return m;
    }
    bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldTraits<LayerMask> {
    // A number (the mask's bits) or an array of layer numbers.
    static void FromJson(LayerMask& o, const Json& v, const FieldContext& c);
    static void ToJson(const LayerMask& m, Json& out) { json_access::SetUint64(out, m.value); }
};

}  // namespace velmora
