/*
 * Simplifies pieces of a sphere and checks that triangles go away while the surface stays within
 * the error and the open border stays exactly where it was. SpherePatch builds the input,
 * OpenEdges lists the border by position, and FarthestFrom measures how far the old vertices lie
 * from the new surface. The tests treat two neighbouring pieces apart, then joined, and last
 * meshes that should keep their shape. SimplifyMesh works in place, so each test keeps or rebuilds
 * an untouched mesh to compare with.
 */
#include "engine/render/mesh_simplifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using namespace velmora;

namespace {

// A piece of a sphere of radius 8 seen from -z: columns [c0, c1] of an n x n grid over x, y in
// [-3, 3], every grid point on the sphere. Two pieces that share a column share those vertices'
// positions exactly, as neighbouring hull chunks do.
MeshData SpherePatch(int n, int c0, int c1) {
    MeshData m;
    for (int j = 0; j <= n; ++j)
        for (int i = c0; i <= c1; ++i) {
            // x depends on i and n alone, not on c0, so two pieces compute a shared column bit for
            // bit the same. The exact comparisons of edges rely on this.
            const float x = -3.0f + 6.0f * static_cast<float>(i) / static_cast<float>(n);
            const float y = -3.0f + 6.0f * static_cast<float>(j) / static_cast<float>(n);
            // The root stays real: at the corners, x and y are 3 in size and 64 - 9 - 9 = 46 is
            // left.
            const glm::vec3 p(x, y, -std::sqrt(64.0f - x * x - y * y));
            m.positions.push_back(p);
            m.normals.push_back(glm::normalize(p));
        }
    // Vertices per row. Below, i counts from the piece's own first column, so a vertex's index is
    // j * w + i. Columns 0 to 12 with n = 24 give w = 13, 325 vertices and 576 triangles.
    const int w = c1 - c0 + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i + 1 < w; ++i) {
            const auto a = static_cast<std::uint32_t>(j * w + i), b = a + 1,
                       c = a + static_cast<std::uint32_t>(w), d = c + 1;
            // The order a, c, b goes up before it goes right, so the face points to -z, the same
            // side as the vertex normals.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

using Edge = std::pair<std::pair<float, float>, std::pair<float, float>>;  // (x, y) of both ends, sorted

// Edges used by one triangle only, by the positions of their ends.
std::map<Edge, int> OpenEdges(const MeshData& m) {
    std::map<Edge, int> count;
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 a = m.positions[m.indices[t + e]], b = m.positions[m.indices[t + (e + 1) % 3]];
            // x and y are enough to identify a vertex, because these meshes have one height for
            // each grid point.
            auto pa = std::make_pair(a.x, a.y), pb = std::make_pair(b.x, b.y);
            // Two neighbouring triangles run along their common edge in opposite directions;
            // sorting the ends gives both the same key.
            if (pb < pa) std::swap(pa, pb);
            ++count[{pa, pb}];
        }
    std::erase_if(count, [](const auto& kv) { return kv.second != 1; });
    return count;
}

float DistanceToTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Nearest point by the barycentric regions (Ericson, Real-Time Collision Detection 5.1.5).
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return glm::length(p - a);
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return glm::length(p - b);
    // vc is the unscaled barycentric weight of c, and at zero or below it puts p beyond edge ab.
    // With a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d2 = d3 = d4 = -2 and
    // vc = -8. The step along ab is 2 / 4, so the nearest point is (1,0,0) at distance 1.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return glm::length(p - (a + ab * (d1 / (d1 - d3))));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return glm::length(p - c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return glm::length(p - (a + ac * (d2 / (d2 - d6))));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return glm::length(p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))));
    // No corner or edge region matched, so p projects inside the triangle and the three weights
    // are scaled to sum to 1.
    const float denom = 1.0f / (va + vb + vc);
    return glm::length(p - (a + ab * (vb * denom) + ac * (vc * denom)));
}

// Measures one way, from the original vertices to the simplified surface. If no triangles are
// left, the result is the huge starting value and the callers' bounds fail.
float FarthestFrom(const MeshData& original, const MeshData& simplified) {
    float worst = 0;
    for (const glm::vec3& p : original.positions) {
        float nearest = 1e30f;
        for (std::size_t t = 0; t < simplified.indices.size(); t += 3)
            nearest = std::min(nearest, DistanceToTriangle(p, simplified.positions[simplified.indices[t]],
                                                           simplified.positions[simplified.indices[t + 1]],
                                                           simplified.positions[simplified.indices[t + 2]]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

TEST(MeshSimplifierTest, FewerTrianglesWithinTheErrorWhileTheOpenEdgesOfNeighbouringPiecesStayPut) {
    const MeshData left = SpherePatch(24, 0, 12), right = SpherePatch(24, 12, 24);
    MeshSimplifyDef def;
    def.maxError = 0.01f;
    for (const MeshData& piece : {left, right}) {
        MeshData m = piece;
        const std::size_t n = SimplifyMesh(m, def);
        EXPECT_EQ(n, m.TriangleCount());
        EXPECT_LT(n * 2, piece.TriangleCount()) << "a gently curved piece loses most of its triangles";
        EXPECT_LE(FarthestFrom(piece, m), def.maxError * 2) << "no original point strays from the surface";
        EXPECT_EQ(OpenEdges(m), OpenEdges(piece)) << "the border, shared with the neighbour, is untouched";
        ASSERT_EQ(m.normals.size(), m.positions.size());
        // The sphere is centred on the origin, so a vertex's normal follows from its position.
        // Exact equality holds when neither was moved or blended.
        for (std::size_t i = 0; i < m.positions.size(); ++i)
            EXPECT_EQ(m.normals[i], glm::normalize(m.positions[i])) << "kept vertices keep their own normal";
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << "unused vertices are dropped";
    }
}

TEST(MeshSimplifierTest, PiecesPutTogetherShareTheirCommonEdgeWhichThenCollapsesToo) {
    MeshData both = SpherePatch(24, 0, 12);
    const MeshData right = SpherePatch(24, 12, 24);
    // Taken before the insert: the right piece's indices must be shifted by the left piece's
    // vertex count, here 325. Column 12 is then present twice, at equal positions.
    const auto base = static_cast<std::uint32_t>(both.positions.size());
    both.positions.insert(both.positions.end(), right.positions.begin(), right.positions.end());
    both.normals.insert(both.normals.end(), right.normals.begin(), right.normals.end());
    for (std::uint32_t i : right.indices) both.indices.push_back(base + i);
    const MeshData whole = SpherePatch(24, 0, 24);

    MeshData a = SpherePatch(24, 0, 12), b = right, joined = both;
    const std::size_t apart = SimplifyMesh(a) + SimplifyMesh(b);
    const std::size_t together = SimplifyMesh(joined);
    // Apart, each piece has to keep its copy of the seam as a border; joined, the seam is interior
    // and can be thinned out.
    EXPECT_LT(together, apart);
    EXPECT_EQ(OpenEdges(joined), OpenEdges(whole)) << "only the outer border is left open";
    EXPECT_LE(FarthestFrom(whole, joined), 0.02f);
}

TEST(MeshSimplifierTest, ASmallOrCurvedBeyondTheErrorMeshStaysAsItIs) {
    MeshData tiny = SpherePatch(2, 0, 2);  // 8 triangles, under the minimum
    const MeshData before = tiny;
    EXPECT_EQ(SimplifyMesh(tiny), before.TriangleCount());
    EXPECT_EQ(tiny.indices, before.indices);

    MeshData sharp = SpherePatch(16, 0, 16);
    // Columns are 0.375 apart, so x * 8 / 3 is the column number less 8. Odd columns go to 0.5 and
    // even ones to -0.5, which makes straight folds along y.
    for (glm::vec3& p : sharp.positions) p.z = (static_cast<int>(std::round(p.x * 8 / 3)) % 2) ? 0.5f : -0.5f;
    MeshSimplifyDef def;
    def.maxError = 0.001f;
    const MeshData ridges = sharp;
    SimplifyMesh(sharp, def);
    // The triangle count is left open, since a collapse along a straight fold would not change the
    // shape.
    EXPECT_LE(FarthestFrom(ridges, sharp), 0.002f) << "folds a collapse would flatten stay";
}

}  // namespace
