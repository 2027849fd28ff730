#pragma once
// An open Catmull-Rom spline through a list of points, in full 3D, measured by arc length so a
// mover can go along it at constant speed.
#include <vector>

#include "engine/core/math.h"

namespace velmora {

class CatmullRomPath {
  public:
    struct Sample {
        Vector3 position{0, 0, 0};
        Vector3 direction{0, 0, 0};  // unit tangent; zero where the path has no length
    };

    // `resolution` segments per section measure the length; fewer than one counts as one.
    explicit CatmullRomPath(std::vector<Vector3> points, int resolution = 10);

    [[nodiscard]] float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    // The point `distance` along the path (clamped to the ends).
    [[nodiscard]] Sample AtDistance(float distance) const;
    // Position at parameter u (0..1) of section i, between points i and i + 1.
    [[nodiscard]] Vector3 Evaluate(int section, float u) const;
    [[nodiscard]] int SectionCount() const {
        return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1;
    }
    [[nodiscard]] const std::vector<Vector3>& points() const { return points_; }

  private:
    // The four control points of a section; the ends are mirrored so the path leaves its first point
    // heading for the second and arrives at the last from the one before.
    void Controls(int section, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    [[nodiscard]] Vector3 Derivative(int section, float u) const;

    std::vector<Vector3> points_;
    int resolution_ = 10;
    std::vector<float> cumulative_;  // arc length at each sample, SectionCount() * resolution_ + 1 of them
};

}  // namespace velmora
