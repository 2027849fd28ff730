/*
 * Drives a rotation in one of two ways, chosen by the mode. ShortestPath and MayPass360
 * interpolate Euler angles from startEuler_, while the axis-add modes compose a growing turn with
 * startRotation_. Begin captures the start and delta_, Apply works from those rather than from the
 * last value set, and AdvanceLoops moves only the start, so each loop repeats the same delta_.
 */
#include "engine/tween/rotation_driver.h"

#include <algorithm>
#include <cmath>

namespace velmora {

Quaternion PowRotation(Quaternion q, float t) {
    q = glm::normalize(q);
    // q and -q are the same rotation; a non-negative w picks the one that turns at most 180
    // degrees.
    if (q.w < 0.0f) q = -q;
    // Rounding can push w just past 1, where acos would give NaN.
    float half = std::acos(std::clamp(q.w, -1.0f, 1.0f));
    float s = std::sin(half);
    // Almost no turn means no usable axis to divide out.
    if (s < 1e-7f) return kQuaternionIdentity;
    Vector3 axis{q.x / s, q.y / s, q.z / s};
    return glm::angleAxis(2.0f * half * t, glm::normalize(axis));
}

RotationDriver::RotationDriver(std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                               Vector3 euler, RotateMode mode)
    : get_(std::move(get)), set_(std::move(set)), euler_(euler), mode_(mode) {}

float RotationDriver::Begin() {
    startRotation_ = get_();
    startEuler_ = EulerAngles(startRotation_);
    switch (mode_) {
        case RotateMode::ShortestPath: {
            Vector3 d = euler_ - startEuler_;
            delta_ = {WrapAngle180(d.x), WrapAngle180(d.y), WrapAngle180(d.z)};
            break;
        }
        case RotateMode::MayPass360:
            // Going from 10 to 370 keeps a delta of 360, a full turn.
            delta_ = euler_ - startEuler_;
            break;
        case RotateMode::LocalAxisAdd:
        case RotateMode::WorldAxisAdd:
            delta_ = euler_;
            break;
    }
    return Magnitude(delta_);
}

void RotationDriver::Apply(float eased) {
    switch (mode_) {
        case RotateMode::ShortestPath:
        case RotateMode::MayPass360:
            set_(Euler(startEuler_ + delta_ * eased));
            break;
        case RotateMode::LocalAxisAdd:
            // The added turn is on the right, so it acts about the object's own axes; the world
            // mode puts it on the left.
            set_(glm::normalize(startRotation_ * Euler(delta_ * eased)));
            break;
        case RotateMode::WorldAxisAdd:
            set_(glm::normalize(Euler(delta_ * eased) * startRotation_));
            break;
    }
}

void RotationDriver::AdvanceLoops(std::int64_t count) {
    switch (mode_) {
        case RotateMode::ShortestPath:
        case RotateMode::MayPass360: {
            // Kept within a turn so a spin that loops for hours does not lose precision.
            auto advance = [count](float start, float delta) {
                // Start 350 with delta 90 and count 3 gives 620, which becomes 260.
                double a = std::fmod(static_cast<double>(start) + static_cast<double>(delta) * count, 360.0);
                // fmod keeps the sign of its input, so -30 is lifted to 330.
                return static_cast<float>(a < 0 ? a + 360.0 : a);
            };
            startEuler_ = {advance(startEuler_.x, delta_.x), advance(startEuler_.y, delta_.y),
                           advance(startEuler_.z, delta_.z)};
            break;
        }
        case RotateMode::LocalAxisAdd:
            // PowRotation may take a 270 degree delta as -90, but for whole counts the resulting
            // orientation is the same.
            startRotation_ =
                glm::normalize(startRotation_ * PowRotation(Euler(delta_), static_cast<float>(count)));
            break;
        case RotateMode::WorldAxisAdd:
            startRotation_ =
                glm::normalize(PowRotation(Euler(delta_), static_cast<float>(count)) * startRotation_);
            break;
    }
}

}  // namespace velmora
