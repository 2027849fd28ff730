/*
 * Evaluates a Catmull-Rom spline and maps distance along it to a position and direction. The
 * constructor samples each section and stores the running chord length in cumulative_. AtDistance
 * searches that table, turns the hit back into a section and a parameter, and passes them to
 * Evaluate and Derivative. The table is built once, so it matches points_ and resolution_ for the
 * life of the path.
 */
#include "engine/tween/catmull_rom_path.h"

#include <algorithm>
#include <cmath>

namespace velmora {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(1, resolution)) {
    // Three points at resolution 10 make two sections and 21 table entries. With fewer than two
    // points the table stays empty, which Length and AtDistance both test for.
    int sections = SectionCount();
    if (sections == 0) return;
    cumulative_.reserve(static_cast<size_t>(sections) * resolution_ + 1);
    cumulative_.push_back(0.0f);
    Vector3 previous = points_.front();
    for (int s = 0; s < sections; ++s) {
        for (int j = 1; j <= resolution_; ++j) {
            // A section's last sample is the control point itself, free of the polynomial's
            // rounding.
            Vector3 p = j == resolution_ ? points_[s + 1] : Evaluate(s, static_cast<float>(j) / resolution_);
            cumulative_.push_back(cumulative_.back() + Distance(previous, p));
            previous = p;
        }
    }
}

// Needs s in 0..SectionCount() - 1. With just two points both ends are mirrored, which gives four
// evenly spaced controls and so a straight line.
void CatmullRomPath::Controls(int s, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    int last = static_cast<int>(points_.size()) - 1;
    p1 = points_[s];
    p2 = points_[s + 1];
    p0 = s > 0 ? points_[s - 1] : 2.0f * p1 - p2;
    p3 = s + 2 <= last ? points_[s + 2] : 2.0f * p2 - p1;
}

Vector3 CatmullRomPath::Evaluate(int s, float u) const {
    if (points_.empty()) return kVectorZero;
    if (SectionCount() == 0) return points_.front();
    // Only the section is clamped; u is used as given.
    s = std::clamp(s, 0, SectionCount() - 1);
    Vector3 p0, p1, p2, p3;
    Controls(s, p0, p1, p2, p3);
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// The derivative of Evaluate's polynomial with respect to u. It does not clamp s or handle short
// paths, so the caller must pass a valid section.
Vector3 CatmullRomPath::Derivative(int s, float u) const {
    Vector3 p0, p1, p2, p3;
    Controls(s, p0, p1, p2, p3);
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u);
}

CatmullRomPath::Sample CatmullRomPath::AtDistance(float distance) const {
    if (points_.empty()) return {};
    if (cumulative_.empty()) return {points_.front(), kVectorZero};
    float length = Length();
    distance = std::clamp(distance, 0.0f, length);

    // Sample k is the first whose arc length reaches the distance; zero-length stretches (repeated
    // points) are skipped over because upper_bound finds the last sample at a given length.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t k = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
    size_t lastSegment = cumulative_.size() - 2;
    // At the full length k is the last sample, which starts no segment, so it steps back one and f
    // comes out as 1.
    if (k > lastSegment) k = lastSegment;
    float segment = cumulative_[k + 1] - cumulative_[k];
    float f = segment > 0.0f ? (distance - cumulative_[k]) / segment : 1.0f;
    f = std::clamp(f, 0.0f, 1.0f);

    // With resolution 10, k = 13 and f = 0.5 give section 1 and u = 0.35.
    int section = static_cast<int>(k) / resolution_;
    float u = (static_cast<float>(k % resolution_) + f) / resolution_;
    Sample sample;
    sample.position = distance >= length ? points_.back() : Evaluate(section, u);
    sample.direction = Normalized(Derivative(section, u));
    // The tangent can vanish on a path that has length, for instance at the middle of A, B, A,
    // where the neighbours coincide. The chord of the current segment then supplies the direction.
    if (sample.direction == kVectorZero) {
        sample.direction =
            Normalized(Evaluate(section, static_cast<float>(k % resolution_ + 1) / resolution_) -
                       Evaluate(section, static_cast<float>(k % resolution_) / resolution_));
    }
    return sample;
}

}  // namespace velmora
