#pragma once
// A textured sphere a painter can reach: the texture, where the sphere sits in the world and its
// radius in the sphere's own units. The sphere is centred on its local origin and textured with the
// mapping of sphere_uv.h. Scale is taken as uniform (the cube root of the matrix's volume scale).
#include <glm/glm.hpp>

namespace velmora {

class PaintableTexture;

struct PaintTarget {
    PaintableTexture* texture = nullptr;
    glm::mat4 localToWorld{1.0f};
    float radius = 1.0f;
};

}  // namespace velmora
