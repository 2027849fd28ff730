#pragma once
// Slots addressed by index + generation. Destroying a value bumps its slot's generation, so handles
// to it stop resolving even after the slot is reused.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/render_types.h"

namespace velmora {

template <class Tag, class T>
class HandlePool {
  public:
    using Id = Handle<Tag>;

    [[nodiscard]] Id Add(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        ++live_;
        return {index, s.generation};
    }

    [[nodiscard]] T* Get(Id id) {
        if (id.index >= slots_.size()) return nullptr;
        Slot& s = slots_[id.index];
        return s.value && s.generation == id.generation ? &*s.value : nullptr;
    }
    [[nodiscard]] const T* Get(Id id) const { return const_cast<HandlePool*>(this)->Get(id); }
    [[nodiscard]] bool Contains(Id id) const { return Get(id) != nullptr; }

    bool Remove(Id id) {
        if (!Contains(id)) return false;
        Slot& s = slots_[id.index];
        s.value.reset();
        // Generation 0 means "none", so skip it when the counter wraps.
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
        --live_;
        return true;
    }

    [[nodiscard]] std::size_t LiveCount() const { return live_; }

    template <class F>
    void ForEach(F&& f) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) f(Id{i, slots_[i].generation}, *slots_[i].value);
    }

  private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace velmora
