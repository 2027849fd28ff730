#pragma once
// Geometry as the game describes it, in the object's own left-handed frame. A triangle's front face is
// the side cross(b - a, c - a) points to (it appears clockwise to a viewer in front of it).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace velmora {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // empty, or one per position
    std::vector<glm::vec2> uvs;          // empty, or one per position; v = 0 is the texture's top row
    std::vector<glm::vec4> colors;       // empty (white), or one per position
    std::vector<std::uint32_t> indices;  // triangles

    // Empty when the mesh is usable, otherwise what is wrong with it.
    [[nodiscard]] std::string Validate() const;
    [[nodiscard]] std::size_t TriangleCount() const { return indices.size() / 3; }
};

// Generated primitives, each with normals and uvs, centred on the origin.
namespace primitives {
// UV sphere following the shared sphere mapping (u = 0.5 + atan2(x, z) / 2pi, v = acos(y) / pi), with
// the seam column duplicated so u runs 0..1 without wrapping across a triangle.
[[nodiscard]] MeshData Sphere(float radius = 0.5f, int longitudeSegments = 48, int latitudeSegments = 24);
[[nodiscard]] MeshData Box(glm::vec3 size = glm::vec3(1.0f));
// Along the y axis: total height includes the two hemispherical caps.
[[nodiscard]] MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
[[nodiscard]] MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base at y = -height/2, apex at +height/2.
[[nodiscard]] MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Lies in the xz plane around the y axis.
[[nodiscard]] MeshData Torus(float majorRadius = 0.5f, float minorRadius = 0.2f, int majorSegments = 32,
                             int minorSegments = 16);
// In the xy plane, facing -z (towards a default camera looking along +z).
[[nodiscard]] MeshData Quad(glm::vec2 size = glm::vec2(1.0f));
}  // namespace primitives

}  // namespace velmora
