#pragma once
// The points a moving object left behind, each stamped with the time it was laid, fading out over a
// lifetime. A reused object clears its trail before it is shown again, so no streak joins its old
// place to its new one.
#include <deque>
#include <glm/glm.hpp>

#include "engine/render/frame.h"

namespace velmora {

struct TrailDesc {
    float lifetime = 0.5f;           // seconds a point stays
    float minVertexDistance = 0.1f;  // a new point is laid only this far from the last one
    float startWidth = 0.2f;         // at the head (newest point)
    float endWidth = 0.0f;           // at the tail
    RenderColor color{1.0f};
    bool additive = true;
};

class TrailBuffer {
  public:
    struct Point {
        glm::vec3 position{0.0f};
        float time = 0.0f;
    };

    explicit TrailBuffer(TrailDesc desc = {}) : desc_(desc) {}

    // Lays a point when the object has moved far enough, and drops the points that have expired.
    void AddPoint(glm::vec3 position, float now);
    void RemoveExpired(float now);
    void Clear() { points_.clear(); }

    [[nodiscard]] const std::deque<Point>& Points() const { return points_; }
    [[nodiscard]] TrailDesc& Desc() { return desc_; }

    // A line from the oldest point to the head, narrowing and fading with age. Fewer than two points
    // give an empty line.
    [[nodiscard]] LineItem MakeLine(float now, glm::vec3 head) const;

  private:
    TrailDesc desc_;
    std::deque<Point> points_;  // oldest first
};

}  // namespace velmora
