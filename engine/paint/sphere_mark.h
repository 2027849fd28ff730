#pragma once
// One mark on one textured sphere, in the sphere's local frame. The painters turn a world hit into
// this; it finds the texels the mark reaches and burns them.
#include <array>
#include <glm/glm.hpp>

#include "engine/paint/burn_style.h"
#include "engine/paint/texel_rect.h"

namespace velmora {

class DecalShape;
class PaintableTexture;

struct SphereMark {
    float sphereRadius = 1.0f;  // local radius of the textured sphere, centred on the local origin
    glm::vec3 centre{0.0f};     // hit point, local
    float radius = 1.0f;        // local radius of the mark, measured in 3D
    glm::vec3 axisX{1, 0, 0};   // the mark's own axes (unit, local) that orient a shape
    glm::vec3 axisY{0, 1, 0};
    const DecalShape* shape = nullptr;  // none: a round mark
    float turn = 0.0f;                  // radians added to the shape's angle
    float hardness = 1.0f;
};

// The texel rectangles that can hold sphere points within the mark's radius: none when the mark
// misses the sphere, two when it straddles the u seam, full rows when it covers a pole.
struct MarkSpans {
    std::array<TexelRect, 2> rects{};
    int count = 0;
};
[[nodiscard]] MarkSpans MarkBounds(int width, int height, float sphereRadius, glm::vec3 centre, float radius);

// Burns the mark into the texture and reports the texels that changed. Returns how many did.
int PaintSphereMark(PaintableTexture& texture, const SphereMark& mark, const BurnStyle& style);

}  // namespace velmora
