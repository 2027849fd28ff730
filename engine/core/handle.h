#pragma once
// The engine's one id type: a slot index plus the generation the slot had when the thing was made.
// When the thing goes away its slot's generation moves on, so an old id is recognised as stale
// instead of silently reaching whatever reuses the slot. Generation 0 is never issued: a default
// id is "none". The tag keeps ids of different pools apart at compile time. Ids copy like the two
// integers they are; a component that must not share its registration with a copy says so with
// NotCopied (engine/core/not_copied.h).
#include <cstddef>
#include <cstdint>
#include <functional>

namespace velmora {

template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    bool operator==(const Handle&) const = default;
    // Index and generation in one number, for keys and hashing.
    [[nodiscard]] std::uint64_t Packed() const {
        return (static_cast<std::uint64_t>(generation) << 32) | index;
    }
};

struct HandleHash {
    template <class Tag>
    std::size_t operator()(const Handle<Tag>& h) const {
        return std::hash<std::uint64_t>()(h.Packed());
    }
};

}  // namespace velmora
