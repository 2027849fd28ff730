#pragma once
// Internal: drives a rotation towards Euler angles, or by an Euler amount, as a RotateMode says.
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_def.h"
#include "engine/tween/tween_driver.h"

namespace velmora {

// The rotation q turned `t` times as far (shortest arc; for whole t the same as composing q t times).
[[nodiscard]] Quaternion PowRotation(Quaternion q, float t);

class RotationDriver final : public TweenDriver {
  public:
    RotationDriver(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Vector3 euler,
                   RotateMode mode);
    [[nodiscard]] float Begin() override;
    void Apply(float eased) override;
    void AdvanceLoops(std::int64_t count) override;

  private:
    std::function<Quaternion()> get_;
    std::function<void(Quaternion)> set_;
    Vector3 euler_;
    RotateMode mode_;
    Quaternion startRotation_ = kQuaternionIdentity;
    Vector3 startEuler_{0, 0, 0};
    Vector3 delta_{0, 0, 0};
};

}  // namespace velmora
