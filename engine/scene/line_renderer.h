#pragma once
// A polyline drawn as a camera-facing ribbon. Points are in the object's local space unless
// useWorldSpace is set, so a beam object can be moved and turned as a whole.
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/material.h"

namespace velmora {

class LineRenderer : public Behaviour {
    VELMORA_COMPONENT(LineRenderer, Behaviour)
  public:
    std::vector<Vector3> positions{{0, 0, 0}, {0, 0, 1}};
    bool useWorldSpace = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    bool additive = true;
    AssetRef<Texture> texture;
    static void Fields(FieldList<LineRenderer>& f) {
        f.Add("positions", &LineRenderer::positions)
            .Add("useWorldSpace", &LineRenderer::useWorldSpace)
            .Add("startWidth", &LineRenderer::startWidth)
            .Add("endWidth", &LineRenderer::endWidth)
            .Add("startColor", &LineRenderer::startColor)
            .Add("endColor", &LineRenderer::endColor)
            .Add("additive", &LineRenderer::additive)
            .Add("texture", &LineRenderer::texture);
    }
    [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(n, 0))); }
    // Out-of-range indices are ignored.
    void SetPosition(int index, Vector3 p);
    [[nodiscard]] Vector3 GetPosition(int index) const;
    // The points in world space, for drawing.
    [[nodiscard]] std::vector<Vector3> WorldPoints() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Leaves a fading streak behind its moving object.
class TrailRenderer : public Behaviour {
    VELMORA_COMPONENT(TrailRenderer, Behaviour)
  public:
    float time = 0.5f;  // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool additive = true;
    static void Fields(FieldList<TrailRenderer>& f) {
        f.Add("time", &TrailRenderer::time, FieldRange{0, 60})
            .Add("minVertexDistance", &TrailRenderer::minVertexDistance)
            .Add("startWidth", &TrailRenderer::startWidth)
            .Add("endWidth", &TrailRenderer::endWidth)
            .Add("startColor", &TrailRenderer::startColor)
            .Add("endColor", &TrailRenderer::endColor)
            .Add("additive", &TrailRenderer::additive);
    }
    // Forgets every point (a pooled object reused somewhere else must not draw a streak back).
    void Clear() { points_.clear(); }
    [[nodiscard]] size_t pointCount() const { return points_.size(); }
    struct Point {
        Vector3 position;
        double born;
    };
    [[nodiscard]] const std::vector<Point>& points() const { return points_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    std::vector<Point> points_;
};

}  // namespace velmora
