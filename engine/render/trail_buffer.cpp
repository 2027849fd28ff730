/*
 * Keeps points in the order they were laid, so expiry only looks at the front, and builds from
 * them a line with one colour per point.
 */
#include "engine/render/trail_buffer.h"

#include <algorithm>

namespace velmora {

void TrailBuffer::AddPoint(glm::vec3 position, float now) {
    RemoveExpired(now);
    if (points_.empty() || glm::distance(points_.back().position, position) >= desc_.minVertexDistance)
        points_.push_back({position, now});
}

void TrailBuffer::RemoveExpired(float now) {
    while (!points_.empty() && now - points_.front().time >= desc_.lifetime) points_.pop_front();
}

LineItem TrailBuffer::MakeLine(float now, glm::vec3 head) const {
    LineItem line;
    line.additive = desc_.additive;
    line.startWidth = desc_.endWidth;  // the line runs from the tail to the head
    line.endWidth = desc_.startWidth;
    for (const Point& p : points_) {
        // A const method cannot drop expired points, so they are skipped here.
        if (now - p.time >= desc_.lifetime) continue;
        line.points.push_back(p.position);
        RenderColor c = desc_.color;
        // With a lifetime of 0.5, a point 0.2 seconds old keeps 0.6 of the alpha.
        c.a *= std::clamp(1.0f - (now - p.time) / desc_.lifetime, 0.0f, 1.0f);
        line.pointColors.push_back(c);
    }
    if (line.points.empty()) return line;
    // A head still on the newest point would add a segment of almost no length.
    if (glm::distance(line.points.back(), head) > 1e-5f) {
        line.points.push_back(head);
        line.pointColors.push_back(desc_.color);
    }
    if (line.points.size() < 2) {
        line.points.clear();
        line.pointColors.clear();
    }
    return line;
}

}  // namespace velmora
