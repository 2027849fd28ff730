/*
 * Tests each triangle's uv bounds against the texture's original alpha and copies on only the
 * triangles that might show something. Whatever cannot be judged is kept: odd uvs, or bounds as
 * large as the texture.
 */
#include "engine/scene/clear_triangles.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/paintable_texture.h"

namespace velmora {

std::optional<MeshData> WithoutClearTriangles(const MeshData& mesh, const PaintableTexture& texture) {
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0 || mesh.uvs.size() != mesh.positions.size()) return std::nullopt;
    auto clearOver = [&](glm::vec2 lo, glm::vec2 hi) {
        // Texel centres sit at (i + 0.5) / size; a sample between two centres reads both.
        const auto first = [](float t, int size) { return static_cast<long>(std::floor(t * size - 0.5f)); };
        // With w = 8, u from 0.25 to 0.5 gives floor(1.5) = 1 to floor(3.5) + 1 = 4, so texels 1
        // to 4 are read.
        const long x0 = first(lo.x, w), x1 = first(hi.x, w) + 1;
        const long y0 = first(lo.y, h), y1 = first(hi.y, h) + 1;
        if (x1 - x0 >= w || y1 - y0 >= h) return false;  // a triangle this large is not worth the look
        for (long y = y0; y <= y1; ++y) {
            // The remainder of a negative number is negative in C++, hence the second step: -1
            // with h = 8 becomes 7.
            const int ty = static_cast<int>(((y % h) + h) % h);
            for (long x = x0; x <= x1; ++x) {
                const int tx = static_cast<int>(((x % w) + w) % w);
                if (texture.OriginalPixel(tx, ty).a != 0) return false;
            }
        }
        return true;
    };
    // Vertices stay even when no triangle uses them any more, so the kept indices need no
    // renumbering.
    MeshData out = mesh;
    out.indices.clear();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec2 a = mesh.uvs[mesh.indices[i]], b = mesh.uvs[mesh.indices[i + 1]],
                        c = mesh.uvs[mesh.indices[i + 2]];
        const glm::vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        const bool sane = std::abs(lo.x) < 1e4f && std::abs(lo.y) < 1e4f && std::abs(hi.x) < 1e4f &&
                          std::abs(hi.y) < 1e4f;  // false for NaN too
        if (!sane || !clearOver(lo, hi))
            out.indices.insert(out.indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                               mesh.indices.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    }
    if (out.indices.size() == mesh.indices.size()) return std::nullopt;
    return out;
}

}  // namespace velmora
