#pragma once
// Which of the 32 layers touch which. Symmetric; every pair touches until told otherwise. Contacts,
// triggers and the planet all obey it; queries take their own mask instead.
#include <array>
#include <cstdint>

#include "engine/core/layer_mask.h"

namespace velmora {

class LayerCollisionMatrix {
  public:
    static constexpr int kLayerCount = 32;

    LayerCollisionMatrix() { rows_.fill(~0u); }

    // Out-of-range layers are ignored.
    void Set(int a, int b, bool collide) {
        if (!Valid(a) || !Valid(b)) return;
        if (collide) {
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        } else {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        }
    }
    // The layer touches exactly the layers of mask (and they touch it).
    void SetMask(int layer, LayerMask mask) {
        for (int other = 0; other < kLayerCount; ++other) Set(layer, other, mask.Contains(other));
    }
    [[nodiscard]] bool Collides(int a, int b) const { return Valid(a) && Valid(b) && ((rows_[a] >> b) & 1u); }
    [[nodiscard]] LayerMask MaskOf(int layer) const {
        return Valid(layer) ? LayerMask{rows_[layer]} : LayerMask{};
    }
    bool operator==(const LayerCollisionMatrix&) const = default;

  private:
    static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }
    std::array<std::uint32_t, kLayerCount> rows_{};
};

}  // namespace velmora
