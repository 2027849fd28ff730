#pragma once
// What a world generator hands to a volume: a signed distance field (negative inside the rock) in
// volume-local units. The volume asks first about whole boxes, so that deep rock and open space
// cost nothing to fill, and samples only the boxes near the surface.
#include <glm/glm.hpp>

namespace velmora {

enum class DensityRegion { Air, Rock, Mixed };

class DensitySource {
  public:
    virtual ~DensitySource() = default;
    // Air or Rock only when every point of the box lies at least `margin` away from the surface.
    [[nodiscard]] virtual DensityRegion Classify(glm::vec3 boxMin, glm::vec3 boxMax, float margin) const = 0;
    // out[(z * n + y) * n + x] = distance at first + (x, y, z) * step.
    virtual void SampleBlock(glm::vec3 first, float step, int n, float* out) const = 0;
};

}  // namespace velmora
