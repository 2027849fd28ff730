#pragma once
// The directions a mesh's triangles face, kept as a cone around one axis, with a sphere around the
// mesh. A draw whose every triangle would be culled as a back face can then be skipped before any
// vertex of it is transformed: a software rasteriser transforms and sets up every triangle of a
// draw, seen or not, and on a planet's hull about half the chunks face away from the camera.
#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_data.h"

namespace velmora {

struct NormalCone {
    bool valid = false;       // false: the triangles face too many ways (or there are none)
    glm::vec3 axis{0, 0, 1};  // unit, in the mesh's own frame
    float halfAngle = 0.0f;   // radians: every triangle's front normal lies within it of the axis
    glm::vec3 center{0.0f};   // a sphere holding every vertex, in the mesh's own frame
    float radius = 0.0f;
};

// Triangles with no area are left out: they draw nothing either way.
[[nodiscard]] NormalCone ComputeNormalCone(const MeshData& mesh);

// True only when, seen from the camera, every triangle of the mesh placed at `world` shows its back
// (the side opposite cross(b - a, c - a)). Conservative: false whenever it cannot be sure.
[[nodiscard]] bool AllBackFacing(const NormalCone& cone, const glm::mat4& world, const RenderCamera& camera);

}  // namespace velmora
