#pragma once
// Things addressed by Handle<Tag>: each lives in a slot of its own (on the heap, so its address
// never moves while it lives) and is reached through the id the pool gave out. Removing a thing
// moves its slot's generation on, so every id to it stops resolving even after the slot is reused.
// A freed slot is the first one reused (the most recently freed first); slot order, not id order,
// is the order of ForEach, which makes walks repeatable from run to run.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace velmora {

template <class Tag, class T>
class SlotPool {
  public:
    using Id = Handle<Tag>;

    // Takes the thing in; a null pointer is refused with a null id.
    [[nodiscard]] Id Add(std::unique_ptr<T> value) {
        if (!value) return {};
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].value = std::move(value);
        ++live_;
        return {index, slots_[index].generation};
    }
    [[nodiscard]] Id Add(T value) { return Add(std::make_unique<T>(std::move(value))); }

    // Puts a thing in slot `index` (the table grows to reach it), for owners that choose the slot
    // themselves, such as a fixed set of voices where a new one replaces the oldest. Whatever was
    // there is removed first, as Remove would.
    Id Put(std::uint32_t index, std::unique_ptr<T> value) {
        if (index >= slots_.size()) {
            for (auto i = static_cast<std::uint32_t>(slots_.size()); i < index; ++i) free_.push_back(i);
            slots_.resize(static_cast<std::size_t>(index) + 1);
        } else if (slots_[index].value) {
            std::unique_ptr<T> old = Take(IdAt(index));
        }
        std::erase(free_, index);
        if (!value) return {};
        slots_[index].value = std::move(value);
        ++live_;
        return {index, slots_[index].generation};
    }

    // The thing, or null for a stale, null or foreign id.
    [[nodiscard]] T* Get(Id id) { return Resolves(id) ? slots_[id.index].value.get() : nullptr; }
    [[nodiscard]] const T* Get(Id id) const { return Resolves(id) ? slots_[id.index].value.get() : nullptr; }
    [[nodiscard]] bool Contains(Id id) const { return Resolves(id); }

    // Removes the thing and hands it back; the pool no longer knows it while it is destroyed, so
    // its destructor may use the pool. Null for an id that does not resolve.
    [[nodiscard]] std::unique_ptr<T> Take(Id id) {
        if (!Resolves(id)) return nullptr;
        Slot& s = slots_[id.index];
        std::unique_ptr<T> value = std::move(s.value);
        // Generation 0 means "none", so it is skipped when the counter wraps.
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(id.index);
        --live_;
        return value;
    }
    // Removes and destroys the thing. Returns whether the id resolved.
    bool Remove(Id id) { return Take(id) != nullptr; }
    // Removes everything, in slot order, each thing destroyed after its slot is free.
    void Clear() {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) std::unique_ptr<T> value = Take(IdAt(i));
    }

    // By slot index, for owners that keep slot numbers in their own tables: the live thing in the
    // slot (or null) and its id (null when the slot is free).
    [[nodiscard]] T* At(std::uint32_t index) {
        return index < slots_.size() ? slots_[index].value.get() : nullptr;
    }
    [[nodiscard]] const T* At(std::uint32_t index) const {
        return index < slots_.size() ? slots_[index].value.get() : nullptr;
    }
    [[nodiscard]] Id IdAt(std::uint32_t index) const {
        if (index >= slots_.size() || !slots_[index].value) return {};
        return {index, slots_[index].generation};
    }

    // Slots made so far (live or free): the bound for At.
    [[nodiscard]] std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }
    [[nodiscard]] std::size_t LiveCount() const { return live_; }

    // Visits the live things in slot order. The walk reads the slot count once per step, so adding
    // during the walk is allowed (things added may or may not be visited), and so is removing the
    // thing being visited.
    template <class F>
    void ForEach(F&& f) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (T* v = slots_[i].value.get()) f(Id{i, slots_[i].generation}, *v);
    }
    template <class F>
    void ForEach(F&& f) const {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (const T* v = slots_[i].value.get()) f(Id{i, slots_[i].generation}, *v);
    }

  private:
    struct Slot {
        std::unique_ptr<T> value;
        std::uint32_t generation = 1;
    };
    [[nodiscard]] bool Resolves(Id id) const {
        return id.index < slots_.size() && id.generation != 0 &&
               slots_[id.index].generation == id.generation && slots_[id.index].value != nullptr;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace velmora
