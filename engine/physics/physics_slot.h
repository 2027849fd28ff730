#pragma once
// A component's place in the physics world: a slot index plus the slot's generation, so a record
// that was removed (and whose slot was reused) is never mistaken for the component's own.
#include <cstdint>

namespace velmora {

struct PhysicsSlot {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    PhysicsSlot() = default;
    // A copied component (a clone of a template) registers on its own; it never shares a record.
    PhysicsSlot(const PhysicsSlot&) {}
    PhysicsSlot& operator=(const PhysicsSlot&) = default;

    [[nodiscard]] bool IsNull() const { return index == UINT32_MAX; }
    void Reset() {
        index = UINT32_MAX;
        generation = 0;
    }
};

}  // namespace velmora
