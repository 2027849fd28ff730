#include "engine/render/mesh_simplifier.h"

#include <meshoptimizer.h>

#include <vector>

namespace velmora {

namespace {

// Moves every kept value to its new place; `remap` holds ~0u for the dropped ones.
template <class T>
void Remap(std::vector<T>& values, const std::vector<unsigned>& remap, std::size_t kept) {
    if (values.empty()) return;
    std::vector<T> out(kept);
    for (std::size_t i = 0; i < remap.size(); ++i)
        if (remap[i] != ~0u) out[remap[i]] = values[i];
    values.swap(out);
}

void RemapAll(MeshData& mesh, const std::vector<unsigned>& remap, std::size_t kept) {
    meshopt_remapIndexBuffer(mesh.indices.data(), mesh.indices.data(), mesh.indices.size(), remap.data());
    Remap(mesh.positions, remap, kept);
    Remap(mesh.normals, remap, kept);
    Remap(mesh.uvs, remap, kept);
    Remap(mesh.colors, remap, kept);
}

}  // namespace

std::size_t SimplifyMesh(MeshData& mesh, const MeshSimplifyDef& def) {
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles < def.minTriangles || mesh.positions.empty()) return triangles;
    std::vector<unsigned> remap(mesh.positions.size());
    // One vertex for each distinct position.
    std::size_t kept =
        meshopt_generateVertexRemap(remap.data(), mesh.indices.data(), mesh.indices.size(),
                                    mesh.positions.data(), mesh.positions.size(), sizeof(glm::vec3));
    RemapAll(mesh, remap, kept);
    const float* positions = &mesh.positions[0].x;
    // The simplifier takes its error bound relative to the mesh's extent.
    const float scale = meshopt_simplifyScale(positions, kept, sizeof(glm::vec3));
    if (!(scale > 0.0f)) return triangles;
    std::vector<unsigned> out(mesh.indices.size());
    const std::size_t n =
        meshopt_simplify(out.data(), mesh.indices.data(), mesh.indices.size(), positions, kept,
                         sizeof(glm::vec3), 0, def.maxError / scale, meshopt_SimplifyLockBorder, nullptr);
    out.resize(n);
    mesh.indices.swap(out);
    // Vertices in the order the triangles first use them, the unused ones gone.
    remap.resize(kept);
    kept = meshopt_optimizeVertexFetchRemap(remap.data(), mesh.indices.data(), mesh.indices.size(), kept);
    RemapAll(mesh, remap, kept);
    return mesh.indices.size() / 3;
}

}  // namespace velmora
