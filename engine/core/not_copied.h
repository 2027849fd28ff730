#pragma once
// A member that belongs to one object only. Copying the object gives the copy a fresh, default
// value; moving and assigning work as usual. Components keep their registrations in a server (a
// physics record, say) this way, so a clone made from a template registers on its own instead of
// sharing the template's record.
#include <utility>

namespace velmora {

template <class T>
class NotCopied {
  public:
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    NotCopied& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    [[nodiscard]] T& get() { return value_; }
    [[nodiscard]] const T& get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT: reads as the value it holds

  private:
    T value_{};
};

}  // namespace velmora
