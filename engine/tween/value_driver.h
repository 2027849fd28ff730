/*
 * ValueDriver reads the start in Begin, works out the change to the end once, and from then on
 * sets the start offset by that change times the progress. The value_math overloads supply the
 * arithmetic per type, so a new type needs Change, Offset, and a Length that takes its change.
 */
#pragma once
// Internal: drives a plain value from its current reading to an end value.
#include <cmath>
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_driver.h"

namespace velmora {

// How each value type is interpolated: value = Offset(start, change, progress).
namespace value_math {
[[nodiscard]] inline float Change(float a, float b) {
    return b - a;
}
[[nodiscard]] inline float Length(float d) {
    return std::abs(d);
}
[[nodiscard]] inline float Offset(float a, float d, float t) {
    return a + d * t;
}

[[nodiscard]] inline float Change(int a, int b) {
    // Converted before subtracting, so ends far apart cannot overflow int; the float change then
    // uses the float Length.
    return static_cast<float>(b) - static_cast<float>(a);
}
[[nodiscard]] inline int Offset(int a, float d, float t) {
    // From 10 to 20 at 0.26 the sum is 12.6, which gives 13.
    return RoundToInt(static_cast<float>(a) + d * t);
}

[[nodiscard]] inline Vector3 Change(Vector3 a, Vector3 b) {
    return b - a;
}
[[nodiscard]] inline float Length(Vector3 d) {
    return Magnitude(d);
}
[[nodiscard]] inline Vector3 Offset(Vector3 a, Vector3 d, float t) {
    return a + d * t;
}

[[nodiscard]] inline Color Change(Color a, Color b) {
    return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
}
[[nodiscard]] inline float Length(Color d) {
    // Alpha counts too: fading only alpha from 1 to 0 has length 1.
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
}
[[nodiscard]] inline Color Offset(Color a, Color d, float t) {
    return {a.r + d.r * t, a.g + d.g * t, a.b + d.b * t, a.a + d.a * t};
}

// A rotation's change is the rotation taking start to end; its length is that angle in degrees.
[[nodiscard]] Quaternion Change(Quaternion a, Quaternion b);
[[nodiscard]] float Length(Quaternion d);
[[nodiscard]] Quaternion Offset(Quaternion a, Quaternion d, float t);
}  // namespace value_math

template <class T>
class ValueDriver final : public TweenDriver {
  public:
    using ChangeType = decltype(value_math::Change(T{}, T{}));

    ValueDriver(std::function<T()> get, std::function<void(T)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    [[nodiscard]] float Begin() override {
        start_ = get_();
        change_ = value_math::Change(start_, end_);
        return value_math::Length(change_);
    }
    // Progress is not clamped: from 0 to 10, 1.1 sets 11.
    void Apply(float eased) override { set_(value_math::Offset(start_, change_, eased)); }
    void AdvanceLoops(std::int64_t count) override {
        // Only the start moves, and nothing is set until the next Apply. From 0 to 10, a count of
        // 2 makes the start 20, so that loop ends at 30.
        start_ = value_math::Offset(start_, change_, static_cast<float>(count));
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T end_;
    T start_{};
    ChangeType change_{};
};

}  // namespace velmora
