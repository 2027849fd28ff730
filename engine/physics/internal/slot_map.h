#pragma once
// Records addressed by a slot index and the slot's generation. Removing a record bumps the
// generation, so a slot kept by a component that was removed reads as empty, never as a
// newcomer that took the slot over.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_slot.h"

namespace velmora::physics_detail {

template <class T>
class SlotMap {
  public:
    PhysicsSlot Add(std::unique_ptr<T> value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back({});
        }
        entries_[index].value = std::move(value);
        PhysicsSlot slot;
        slot.index = index;
        slot.generation = entries_[index].generation;
        return slot;
    }
    [[nodiscard]] T* Get(const PhysicsSlot& slot) const {
        if (slot.index >= entries_.size()) return nullptr;
        const Entry& e = entries_[slot.index];
        return e.generation == slot.generation ? e.value.get() : nullptr;
    }
    [[nodiscard]] T* At(std::uint32_t index) const {
        return index < entries_.size() ? entries_[index].value.get() : nullptr;
    }
    std::unique_ptr<T> Remove(const PhysicsSlot& slot) {
        if (!Get(slot)) return nullptr;
        Entry& e = entries_[slot.index];
        ++e.generation;
        free_.push_back(slot.index);
        return std::move(e.value);
    }
    // Visits live records in slot order (a stable, repeatable order).
    template <class F>
    void ForEach(F&& f) const {
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].value) f(i, *entries_[i].value);
    }
    [[nodiscard]] std::uint32_t capacity() const { return static_cast<std::uint32_t>(entries_.size()); }

  private:
    struct Entry {
        std::unique_ptr<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
};

}  // namespace velmora::physics_detail
