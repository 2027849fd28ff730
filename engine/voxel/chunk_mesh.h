#pragma once
// One chunk's piece of the planet's hull, in volume-local space.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace velmora {

struct ChunkMesh {
    int chunkIndex = -1;        // stable id of the chunk inside its volume
    glm::ivec3 chunk{0};        // chunk coordinates
    std::uint64_t version = 0;  // grows every time this chunk's hull is replaced; upload when it changes
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // smooth, from the density gradient, pointing into the air
    std::vector<std::uint8_t> paints;    // solid-paint id of the rock under each vertex
    std::vector<std::uint32_t> indices;  // triangles; cross(b - a, c - a) points into the air
    glm::vec3 boundsMin{0};
    glm::vec3 boundsMax{0};

    [[nodiscard]] std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace velmora
