/*
 * Moves a position along a spline by eased progress and can turn the object to follow it. Begin
 * must run first, because it builds the path that Apply and AdvanceLoops dereference.
 */
#include "engine/tween/path_driver.h"

#include <algorithm>

namespace velmora {

PathDriver::PathDriver(std::function<Vector3()> get, std::function<void(Vector3)> set,
                       std::vector<Vector3> waypoints, PathDef def)
    : get_(std::move(get)), set_(std::move(set)), waypoints_(std::move(waypoints)), def_(std::move(def)) {}

float PathDriver::Begin() {
    std::vector<Vector3> points;
    points.reserve(waypoints_.size() + 1);
    // The position at the time of Begin becomes the first point, ahead of the waypoints.
    points.push_back(get_());
    points.insert(points.end(), waypoints_.begin(), waypoints_.end());
    path_.emplace(std::move(points), def_.resolution);
    offset_ = kVectorZero;
    return path_->Length();
}

void PathDriver::Apply(float eased) {
    // An ease that overshoots is held at the path's ends.
    CatmullRomPath::Sample s = path_->AtDistance(std::clamp(eased, 0.0f, 1.0f) * path_->Length());
    set_(s.position + offset_);
    if (def_.orientToPath && s.direction != kVectorZero) Orient(s.direction);
}

void PathDriver::AdvanceLoops(std::int64_t count) {
    const std::vector<Vector3>& p = path_->points();
    // A path from x = 0 to x = 5 advanced by 2 loops shifts by 10.
    offset_ += (p.back() - p.front()) * static_cast<float>(count);
}

void PathDriver::Orient(Vector3 direction) {
    if (!def_.setRotation) return;
    // `model` turns the model's forward axis onto +z; the frame we aim is the rotation without it.
    Quaternion model = FromToRotation(def_.modelForward, kVectorForward);
    Vector3 up = kVectorUp;
    if (def_.up) {
        up = *def_.up;
    } else if (def_.getRotation) {
        // Takes the up direction from the object's current pose, with the model's own turn
        // removed, so its roll carries over.
        up = Rotate(def_.getRotation() * Inverse(model), kVectorUp);
    }
    def_.setRotation(glm::normalize(LookRotation(direction, up) * model));
}

}  // namespace velmora
