#pragma once
// What the sphere and decal painters share: the radius and hardness they keep between hits, the
// burn they paint with and the targets registered with them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/paint/burn_style.h"
#include "engine/paint/paint_target.h"

namespace velmora {

class DecalShape;

class Painter {
  public:
    // Kept until set again: a weapon sets them, then hits, and the next weapon finds what was left.
    float radius = 1.0f;    // world units
    float hardness = 1.0f;  // 0 soft .. 1 crisp
    BurnStyle style;

    // A texture is registered once; adding it again replaces its transform and radius.
    void AddTarget(const PaintTarget& target);
    // Returns false when the texture was not registered.
    bool RemoveTarget(const PaintableTexture* texture);
    // The sphere moved (surfaces spin and slide): update where it is. False when not registered.
    bool SetTargetTransform(const PaintableTexture* texture, const glm::mat4& localToWorld);
    void ClearTargets() { targets_.clear(); }
    [[nodiscard]] std::span<const PaintTarget> Targets() const { return targets_; }

  protected:
    Painter(float radius_, float hardness_, const BurnStyle& style_)
        : radius(radius_), hardness(hardness_), style(style_) {}
    ~Painter() = default;
    Painter(const Painter&) = default;
    Painter& operator=(const Painter&) = default;

    // Marks every target the mark reaches; a preview only counts them. Returns the count.
    int Mark(bool preview, glm::vec3 worldPosition, glm::quat rotation, const DecalShape* shape, float turn,
             std::span<const PaintTarget> targets) const;

  private:
    std::vector<PaintTarget> targets_;
};

}  // namespace velmora
