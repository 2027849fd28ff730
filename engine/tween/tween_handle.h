#pragma once
// A kept reference to one tween: a slot index plus the slot's generation. Once the tween ends its
// slot may be reused, and the old handle no longer matches, so killing through it does nothing.
#include <cstdint>

namespace velmora {

struct TweenHandle {
    static constexpr std::uint32_t kNullIndex = UINT32_MAX;
    std::uint32_t index = kNullIndex;
    std::uint32_t generation = 0;
    [[nodiscard]] bool IsNull() const { return index == kNullIndex; }
    bool operator==(const TweenHandle&) const = default;
};

}  // namespace velmora
