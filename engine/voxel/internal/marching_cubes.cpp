/*
 * Turns the density samples around one chunk into an indexed triangle mesh by marching cubes. A
 * quick test on chunk records rules out chunks with no surface, then the samples are copied into a
 * padded block and their rock/air sides packed into bit rows. Those rows drive the rest: finding
 * crossed edges, deciding whether changed samples matter, and picking each cell's case. Meshing
 * first makes one vertex per crossed edge, then looks up triangles that refer to those vertices.
 * The case tables are derived from the cube's geometry on first use and shared by all threads.
 */
#include "engine/voxel/internal/marching_cubes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace velmora::voxel {
namespace {

// A corner number holds its position in its bits: x in bit 0, y in bit 1, z in bit 2. Corner 5 is
// (1, 0, 1).
glm::vec3 CornerPos(int c) {
    return {c & 1 ? 1.0f : 0.0f, c & 2 ? 1.0f : 0.0f, c & 4 ? 1.0f : 0.0f};
}

// The corners must differ in exactly one bit, which gives the axis; their order does not matter.
// Corners 1 and 3 differ in bit 1, so the axis is 1, k is 1 and the edge is 5. EdgeStart is the
// inverse and has to follow the same numbering.
int EdgeOf(int a, int b) {
    const int lo = std::min(a, b);
    const int axis = (a ^ b) == 1 ? 0 : ((a ^ b) == 2 ? 1 : 2);
    // The two corner bits that are not along the axis, packed into 0..3.
    int k = 0;
    if (axis == 0) k = ((lo >> 1) & 1) | (((lo >> 2) & 1) << 1);
    if (axis == 1) k = (lo & 1) | (((lo >> 2) & 1) << 1);
    if (axis == 2) k = (lo & 1) | (((lo >> 1) & 1) << 1);
    return axis * 4 + k;
}

// The six faces, each as four corners counter-clockwise around its outward normal.
std::array<std::array<int, 4>, 6> Faces() {
    std::array<std::array<int, 4>, 6> faces{};
    int f = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            std::array<int, 4> corners{};
            int n = 0;
            for (int c = 0; c < 8; ++c) {
                if (((c >> axis) & 1) == side) corners[static_cast<std::size_t>(n++)] = c;
            }
            glm::vec3 normal(0.0f);
            normal[axis] = side ? 1.0f : -1.0f;
            glm::vec3 centre(0.0f);
            for (int c : corners) centre += CornerPos(c) * 0.25f;
            const glm::vec3 e0 = glm::normalize(CornerPos(corners[0]) - centre);
            const glm::vec3 e1 = glm::cross(normal, e0);
            // In number order the corners zigzag across the face, so they are sorted by angle
            // around its centre. As e1 is normal x e0, angles grow counter-clockwise seen from
            // outside. The corner opposite e0 may come out at plus or minus pi and land last or
            // first, but the ring is the same.
            std::sort(corners.begin(), corners.end(), [&](int a, int b) {
                const glm::vec3 pa = CornerPos(a) - centre;
                const glm::vec3 pb = CornerPos(b) - centre;
                return std::atan2(glm::dot(pa, e1), glm::dot(pa, e0)) <
                       std::atan2(glm::dot(pb, e1), glm::dot(pb, e0));
            });
            faces[static_cast<std::size_t>(f++)] = corners;
        }
    }
    return faces;
}

// Bit c of a case number is set when corner c is rock. Cases 0 and 255 have no surface and stay
// empty. For the others, the outline is traced over the cube's faces, and each closed loop is cut
// into triangles.
std::array<McCase, 256> BuildTable() {
    const auto faces = Faces();
    std::array<McCase, 256> table{};
    for (int cs = 1; cs < 255; ++cs) {
        auto rock = [cs](int c) { return ((cs >> c) & 1) != 0; };
        // next[e]: where the surface's outline goes after crossing edge e, walking face by face.
        std::array<int, 12> next;
        next.fill(-1);
        for (const auto& face : faces) {
            for (int i = 0; i < 4; ++i) {
                const int a = face[static_cast<std::size_t>(i)];
                const int b = face[static_cast<std::size_t>((i + 1) % 4)];
                if (rock(a) || !rock(b)) continue;  // not an entry into rock
                // Goes on around the face to the first step from rock back to air. If only two
                // diagonal corners are rock, each is cut off on its own. This depends on nothing
                // but the face's four corners, so the two cells sharing a face draw the same lines
                // on it and no crack opens.
                for (int j = 1; j < 4; ++j) {
                    const int c0 = face[static_cast<std::size_t>((i + j) % 4)];
                    const int c1 = face[static_cast<std::size_t>((i + j + 1) % 4)];
                    if (rock(c0) && !rock(c1)) {
                        next[static_cast<std::size_t>(EdgeOf(a, b))] = EdgeOf(c0, c1);
                        break;
                    }
                }
            }
        }
        McCase& out = table[static_cast<std::size_t>(cs)];
        std::array<bool, 12> seen{};
        for (int start = 0; start < 12; ++start) {
            if (next[static_cast<std::size_t>(start)] < 0 || seen[static_cast<std::size_t>(start)]) continue;
            std::vector<int> loop;
            // A crossed edge lies on two faces that run along it in opposite directions, so it is
            // an entry on one and an exit on the other. Each crossed edge therefore has one
            // successor and one predecessor, and the walk comes back to `start`.
            for (int e = start; !seen[static_cast<std::size_t>(e)]; e = next[static_cast<std::size_t>(e)]) {
                seen[static_cast<std::size_t>(e)] = true;
                loop.push_back(e);
            }
            // A fan from the first edge: a loop of n edges gives n - 2 triangles, so edges 0, 1,
            // 2, 3 of a loop become (0, 1, 2) and (0, 2, 3).
            for (std::size_t k = 1; k + 1 < loop.size(); ++k) {
                const std::size_t t = static_cast<std::size_t>(out.triangleCount++) * 3;
                if (t + 3 > out.edges.size()) std::abort();  // the rule never makes more than five
                out.edges[t] = static_cast<std::uint8_t>(loop[0]);
                out.edges[t + 1] = static_cast<std::uint8_t>(loop[k]);
                out.edges[t + 2] = static_cast<std::uint8_t>(loop[k + 1]);
            }
        }
    }
    // The walk's direction is one convention for every case; turn it so that triangles face the air.
    auto mid = [](int e) {
        const glm::vec3 a = CornerPos(EdgeStart(e));
        glm::vec3 b = a;
        b[e / 4] += 1.0f;
        return (a + b) * 0.5f;
    };
    const McCase& single = table[1];  // only corner 0 is rock
    const glm::vec3 n =
        glm::cross(mid(single.edges[1]) - mid(single.edges[0]), mid(single.edges[2]) - mid(single.edges[0]));
    // Corner 0 is at the origin, so in this case the air lies towards (1, 1, 1). Swapping the last
    // two corners of a triangle reverses its winding.
    if (glm::dot(n, glm::vec3(1.0f)) < 0.0f) {
        for (McCase& c : table) {
            for (int t = 0; t < c.triangleCount; ++t)
                std::swap(c.edges[static_cast<std::size_t>(t * 3 + 1)],
                          c.edges[static_cast<std::size_t>(t * 3 + 2)]);
        }
    }
    return table;
}

}  // namespace

// Gives the lower corner of an edge 0..11; the other end is one step along the axis. Edge 11 has
// axis 2 and k = 3, so it runs from corner 3 to corner 7.
int EdgeStart(int edge) {
    const int axis = edge / 4;
    const int k = edge & 3;
    if (axis == 0) return ((k & 1) << 1) | ((k >> 1) << 2);
    if (axis == 1) return (k & 1) | ((k >> 1) << 2);
    return (k & 1) | ((k >> 1) << 1);
}

// Initialisation of a local static is thread-safe, so workers may make the first call at the same
// time.
const std::array<McCase, 256>& McTable() {
    static const std::array<McCase, 256> table = BuildTable();
    return table;
}

namespace {

// 1 / sqrt(x) for x > 0 to about 1e-6, without the latency of a square root and a division.
inline float InverseSqrt(float x) {
#if defined(__SSE__)
    // A rough hardware estimate sharpened by one Newton step. An exact estimate stays put: x = 4,
    // r = 0.5 gives 0.5 * (1.5 - 0.5) = 0.5. Zero would end in NaN, which is why callers test the
    // length first.
    const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    return r * (1.5f - 0.5f * x * r * r);
#else
    return 1.0f / std::sqrt(x);
#endif
}

// Stands in for the chunks beyond the grid's faces: air, unpainted.
const DensityChunk kOutside{};

// Where block coordinate b (-1 .. 9) of one axis lies: which neighbour chunk, and where inside it.
struct AxisSpan {
    int chunkOffset;
    int local;
};
// Reaches one chunk to either side: -1 gives chunk -1, sample 7, and 9 gives chunk 1, sample 1.
constexpr AxisSpan Span(int b) {
    return b < 0 ? AxisSpan{-1, b + kChunkSize}
                 : (b >= kChunkSize ? AxisSpan{1, b - kChunkSize} : AxisSpan{0, b});
}

}  // namespace

// Relies on each chunk's `sides` being up to date, so written chunks must be settled first. The
// chunk's cells use samples 0..8 on each axis, so only the chunk itself and the seven after it
// count; those before it cannot matter.
bool CellsCrossSurface(const DensityGrid& grid, glm::ivec3 chunk) {
    auto at = [&grid](glm::ivec3 c) -> const DensityChunk& {
        return grid.ChunkInside(c) ? grid.Chunk(grid.ChunkIndex(c)) : kOutside;
    };
    constexpr std::uint8_t kBoth = kHasRock | kHasAir;
    const DensityChunk& self = at(chunk);
    // Samples on both sides within the chunk are joined by an edge that crosses the surface.
    if (self.sides == kBoth) return true;
    const std::uint8_t side = self.sides;
    // Otherwise a cell crosses it only if a corner in the first layer of a chunk after this one lies
    // on the other side.
    for (int k = 1; k < 8; ++k) {
        const glm::ivec3 o(k & 1, (k >> 1) & 1, (k >> 2) & 1);
        const DensityChunk& n = at(chunk + o);
        if (n.sides == side) continue;
        // The neighbour lies wholly on the other side, and the cells where the two chunks meet
        // have corners in both.
        if (n.sides != kBoth) return true;
        // With o = (1, 0, 0) this scans the 64 samples of the x = 0 layer; with o = (1, 1, 1) just
        // one sample. A chunk with both sides cannot be uniform, so `density` is read without a
        // null test.
        const glm::ivec3 last = glm::ivec3(kChunkSize - 1) * (1 - o);  // o = 1: only layer 0
        for (int z = 0; z <= last.z; ++z) {
            for (int y = 0; y <= last.y; ++y) {
                for (int x = 0; x <= last.x; ++x) {
                    const bool rock = IsRock(n.density[static_cast<std::size_t>(SampleInChunk(x, y, z))]);
                    if (rock != (side == kHasRock)) return true;
                }
            }
        }
    }
    return false;
}

// Fills block coordinates -1..9 on each axis: cell corners take 0..8, and gradients read one
// sample further each way.
void GatherBlock(const DensityGrid& grid, glm::ivec3 chunk, MeshBlock& block) {
    // The 27 chunks around this one, looked up once.
    std::array<const DensityChunk*, 27> around;
    bool uniformPaint = true;
    const std::uint8_t paintFill =
        (grid.ChunkInside(chunk) ? grid.Chunk(grid.ChunkIndex(chunk)) : kOutside).paintFill;
    // When all 27 chunks are inside the grid, they are reached by fixed strides from the lowest
    // one, with no bounds tests. The strides must match DensityGrid::ChunkIndex.
    const bool inner = chunk.x > 0 && chunk.y > 0 && chunk.z > 0 && chunk.x + 1 < grid.ChunksPerAxis() &&
                       chunk.y + 1 < grid.ChunksPerAxis() && chunk.z + 1 < grid.ChunksPerAxis();
    const DensityChunk* first = inner ? &grid.Chunk(grid.ChunkIndex(chunk - 1)) : nullptr;
    const int strideY = grid.ChunksPerAxis();
    const int strideZ = strideY * strideY;
    for (int k = 0; k < 27; ++k) {
        const glm::ivec3 o(k % 3, (k / 3) % 3, k / 9);
        const DensityChunk* src;
        if (inner) {
            src = first + (o.z * strideZ + o.y * strideY + o.x);
        } else {
            const glm::ivec3 c = chunk + o - 1;
            src = grid.ChunkInside(c) ? &grid.Chunk(grid.ChunkIndex(c)) : &kOutside;
        }
        around[static_cast<std::size_t>(k)] = src;
        // Paint is nearly always one value everywhere; then it needs no copying.
        if (src->paint || src->paintFill != paintFill) uniformPaint = false;
    }
    // When this is true the paint array is not written and may hold an earlier chunk's values, so
    // readers must use `paintFill` instead.
    block.uniformPaint = uniformPaint;
    block.paintFill = paintFill;

    // Block coordinates -1 .. 9 of one axis fall in three runs: the last layer of the chunk before,
    // the chunk's own eight and the first two of the chunk after. Within one run of y and one of z the
    // three source chunks of every row are the same.
    struct Run {
        int first;
        int last;
        int local;  // chunk-local coordinate of `first`
    };
    static constexpr Run kRuns[3] = {
        {-1, -1, kChunkSize - 1}, {0, kChunkSize - 1, 0}, {kChunkSize, kChunkSize + 1, 0}};
    constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
    for (int rz = 0; rz < 3; ++rz) {
        for (int ry = 0; ry < 3; ++ry) {
            const std::size_t k = static_cast<std::size_t>((rz * 3 + ry) * 3);
            const DensityChunk& before = *around[k];
            const DensityChunk& mid = *around[k + 1];
            const DensityChunk& after = *around[k + 2];
            // The fill value is repeated in all eight bytes, so -128 becomes 0x80 in each. The
            // cast to unsigned comes first because a negative value would sign-extend and spoil
            // the product.
            const std::uint64_t midFill = kEachByte * static_cast<std::uint8_t>(mid.fill);
            for (int bz = kRuns[rz].first, lz = kRuns[rz].local; bz <= kRuns[rz].last; ++bz, ++lz) {
                for (int by = kRuns[ry].first, ly = kRuns[ry].local; by <= kRuns[ry].last; ++by, ++ly) {
                    const int row = (lz * kChunkSize + ly) * kChunkSize;
                    std::int8_t* d = block.density.data() + BlockIndex(-1, by, bz);
                    d[0] = before.density ? before.density[row + kChunkSize - 1] : before.fill;
                    // The chunk's own eight samples of a row move as one 64-bit word, from storage
                    // or from the fill. Going through memcpy avoids any alignment demand on either
                    // side.
                    std::uint64_t bits = midFill;
                    if (mid.density) std::memcpy(&bits, mid.density + row, sizeof bits);
                    std::memcpy(d + 1, &bits, sizeof bits);
                    d[kChunkSize + 1] = after.density ? after.density[row] : after.fill;
                    d[kChunkSize + 2] = after.density ? after.density[row + 1] : after.fill;
                }
            }
        }
    }
    if (uniformPaint) return;

    auto paintAt = [](const DensityChunk* c, int i) -> std::uint8_t {
        return c->paint ? c->paint[static_cast<std::size_t>(i)] : c->paintFill;
    };
    // Same row layout as the densities, so a sample's paint has the same block index as its
    // density.
    for (int bz = -1; bz < kChunkSize + 2; ++bz) {
        const AxisSpan sz = Span(bz);
        for (int by = -1; by < kChunkSize + 2; ++by) {
            const AxisSpan sy = Span(by);
            const int k = ((sz.chunkOffset + 1) * 3 + sy.chunkOffset + 1) * 3;
            const DensityChunk* before = around[static_cast<std::size_t>(k)];
            const DensityChunk* mid = around[static_cast<std::size_t>(k + 1)];
            const DensityChunk* after = around[static_cast<std::size_t>(k + 2)];
            const int row = SampleInChunk(0, sy.local, sz.local);
            std::uint8_t* p = block.paint.data() + BlockIndex(-1, by, bz);
            p[0] = paintAt(before, row + kChunkSize - 1);
            if (mid->paint) {
                std::memcpy(p + 1, mid->paint + row, kChunkSize);
            } else {
                std::memset(p + 1, mid->paintFill, kChunkSize);
            }
            p[kChunkSize + 1] = paintAt(after, row);
            p[kChunkSize + 2] = paintAt(after, row + 1);
        }
    }
}

namespace {

// Each case's triangles as offsets into the edge-vertex array from the cell's own sample (see
// MeshBlockCells), so a cell's indices come out with one lookup each.
struct CellTriangles {
    // Entries past `indexCount` stay 0; MeshBlockCells still reads them but their results do not
    // count.
    std::uint8_t indexCount = 0;
    std::array<std::uint16_t, kMaxCellIndices> vertexOffset{};
};

const std::array<CellTriangles, 256>& CellTable() {
    constexpr int kV = kChunkSize + 1;
    static const std::array<CellTriangles, 256> cells = [] {
        std::array<int, 12> edgeOffset{};
        for (int e = 0; e < 12; ++e) {
            const int s = EdgeStart(e);
            // The edge-vertex array is ordered by axis, z, y, x with nine entries per coordinate.
            // Edge 5 has axis 1 and starts at corner 1, so its offset is 9 * 9 * 9 + 1 = 730.
            // Offsets pass 255, hence the 16-bit type, and the order must match the one addVertex
            // writes.
            edgeOffset[static_cast<std::size_t>(e)] =
                ((e / 4 * kV + ((s >> 2) & 1)) * kV + ((s >> 1) & 1)) * kV + (s & 1);
        }
        std::array<CellTriangles, 256> out{};
        for (std::size_t cs = 0; cs < 256; ++cs) {
            const McCase& mc = McTable()[cs];
            out[cs].indexCount = static_cast<std::uint8_t>(mc.triangleCount * 3);
            for (int j = 0; j < out[cs].indexCount; ++j) {
                out[cs].vertexOffset[static_cast<std::size_t>(j)] =
                    static_cast<std::uint16_t>(edgeOffset[mc.edges[static_cast<std::size_t>(j)]]);
            }
        }
        return out;
    }();
    return cells;
}

}  // namespace

// Sets bit x of a row where sample x is rock, for the 9 x 9 rows of cell corners. Returns false if
// all corners lie on one side, in which case there is nothing to mesh.
bool CellSignRows(const MeshBlock& block, CellRows& rows) {
    constexpr int kV = kChunkSize + 1;
    const std::int8_t* d = block.density.data();
    std::uint32_t anyRock = 0;
    std::uint32_t allRock = 0x1FF;
    for (int z = 0; z < kV; ++z) {
        for (int y = 0; y < kV; ++y) {
            const std::int8_t* row = d + BlockIndex(0, y, z);
#if defined(__SSE2__)
            // Takes the sign bits of 16 bytes at once and keeps the nine that belong to the row.
            // The load runs past the row's end, but even for the last row read here the block
            // still has the y = 9 row behind it.
            const auto m = static_cast<std::uint32_t>(
                               _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)))) &
                           0x1FFu;
#else
            std::uint32_t m = 0;
            for (int x = 0; x < kV; ++x) m |= static_cast<std::uint32_t>(row[x] < 0) << x;
#endif
            rows[static_cast<std::size_t>(z * kV + y)] = m;
            anyRock |= m;
            allRock &= m;
        }
    }
    return anyRock != 0 && allRock != 0x1FF;
}

// Finds the samples that the hull's vertices depend on and looks for a changed one among them. The
// crossed edges come from the present rows, so the answer holds only if no cell corner has
// switched sides since the last build; `mustRebuild` covers the other case.
bool ChangesReachHull(const CellRows& rows, const BlockRows& changed) {
    constexpr int kV = kChunkSize + 1;
    constexpr int kB = kBlockRowsPerAxis;
    // Ends of the edges that cross the surface, as rows of cell samples.
    std::array<std::uint32_t, kV * kV> ends{};
    for (int z = 0; z < kV; ++z) {
        for (int y = 0; y < kV; ++y) {
            const std::size_t i = static_cast<std::size_t>(z * kV + y);
            const std::uint32_t m = rows[i];
            // Bit x is set when samples x and x + 1 differ. With rock at x = 0..2, m is 0b111 and
            // alongX is 0b100, so the ends are samples 2 and 3. The mask drops bit 8, whose
            // partner is outside the cells.
            const std::uint32_t alongX = (m ^ (m >> 1)) & 0xFFu;
            ends[i] |= alongX | (alongX << 1);
            if (y < kChunkSize) {
                const std::uint32_t alongY = m ^ rows[i + 1];
                ends[i] |= alongY;
                ends[i + 1] |= alongY;
            }
            if (z < kChunkSize) {
                const std::uint32_t alongZ = m ^ rows[i + kV];
                ends[i] |= alongZ;
                ends[i + kV] |= alongZ;
            }
        }
    }
    // Every sample an end reads: itself (its vertex) and its neighbours along each axis (its
    // gradient), in block rows.
    BlockRows read{};
    for (int z = 0; z < kV; ++z) {
        for (int y = 0; y < kV; ++y) {
            // Block rows start at -1, so cell sample x sits at bit x + 1. That leaves room for the
            // neighbour below sample 0, and the highest bit reached is 10, which fits 16 bits.
            const std::uint32_t e = ends[static_cast<std::size_t>(z * kV + y)] << 1;
            if (!e) continue;
            const std::size_t b = static_cast<std::size_t>((z + 1) * kB + y + 1);
            read[b] |= static_cast<std::uint16_t>(e | (e << 1) | (e >> 1));
            // The rows one step away in y and then in z. As y + 1 and z + 1 stay within 1..9,
            // these never leave the block.
            read[b - 1] |= static_cast<std::uint16_t>(e);
            read[b + 1] |= static_cast<std::uint16_t>(e);
            read[b - kB] |= static_cast<std::uint16_t>(e);
            read[b + kB] |= static_cast<std::uint16_t>(e);
        }
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i] & changed[i]) return true;
    }
    return false;
}

// `rows` must come from this same block. Edges on the chunk's far faces get vertices here too,
// although the next chunk makes its own copies, so each mesh stands alone. Vertices come first
// because the triangles look up their indices.
void MeshBlockCells(const MeshBlock& block, const CellRows& rows, glm::ivec3 chunk, float voxelSize,
                    glm::vec3 origin, MeshScratch& out) {
    constexpr int kV = kChunkSize + 1;  // samples per axis that carry vertices
    const std::int8_t* d = block.density.data();
    out.vertexCount = 0;
    out.indexCount = 0;

    // Index of the vertex on the edge from sample (x, y, z) along each axis. Only edges that cross the
    // surface are written, and only those are read back.
    std::uint32_t* edgeVertex = out.edgeVertex.data();
    const glm::ivec3 base = chunk * kChunkSize;
    static constexpr int kStride[3] = {1, kBlockSize, kBlockSize * kBlockSize};
    glm::vec3* positions = out.positions.data();
    glm::vec3* normals = out.normals.data();
    std::uint8_t* paints = out.paints.data();
    std::uint32_t count = 0;
    const bool uniformPaint = block.uniformPaint;
    const std::uint8_t paintFill = block.paintFill;
#if defined(__SSE2__)
    // The vertex's three coordinates in the first three lanes. Each lane does the scalar code's
    // operations in its order, so the hull is the same to the bit.
    const __m128 originV = _mm_setr_ps(origin.x, origin.y, origin.z, 0.0f);
    const __m128 sizeV = _mm_set1_ps(voxelSize);
    __m128 lo = _mm_set1_ps(std::numeric_limits<float>::max());
    __m128 hi = _mm_set1_ps(-std::numeric_limits<float>::max());
    const __m128i baseV = _mm_setr_epi32(base.x, base.y, base.z, 0);
    auto gradient = [d](int i) __attribute__((always_inline)) {
        // Differences across a sample, left undivided since the normal is scaled to unit length
        // anyway.
        return _mm_cvtepi32_ps(_mm_setr_epi32(d[i + 1] - d[i - 1], d[i + kBlockSize] - d[i - kBlockSize],
                                              d[i + kBlockSize * kBlockSize] - d[i - kBlockSize * kBlockSize],
                                              0));
    };
#else
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(-std::numeric_limits<float>::max());
#endif
    // Inlined into each of its three callers, where the axis is a constant.
    auto addVertex = [&](int axis, int x, int y, int z) __attribute__((always_inline)) {
        const int i0 = BlockIndex(x, y, z);
        const int i1 = i0 + kStride[axis];
        const std::int8_t d0 = d[i0];
        const float f0 = Dequantize(d0);
        const float f1 = Dequantize(d[i1]);
        // The two ends have opposite signs and neither is zero, so the divisor cannot vanish and t
        // lies between 0 and 1. Stored values -8 and 22 stand for -7.5/32 and 22.5/32, so t = 7.5
        // / 30 = 0.25.
        const float t = f0 / (f0 - f1);
        // Built from the global sample index, so both chunks at a border make the same vertex.
#if defined(__SSE2__)
        const __m128i axisLane = _mm_cmpeq_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(axis));
        const __m128 cell = _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(baseV, _mm_setr_epi32(x, y, z, 0))),
                                       _mm_and_ps(_mm_castsi128_ps(axisLane), _mm_set1_ps(t)));
        const __m128 g = _mm_add_ps(_mm_mul_ps(gradient(i0), _mm_set1_ps(1.0f - t)),
                                    _mm_mul_ps(gradient(i1), _mm_set1_ps(t)));
        const __m128 g2 = _mm_mul_ps(g, g);
        const float len2 = _mm_cvtss_f32(_mm_add_ss(
            _mm_add_ss(g2, _mm_shuffle_ps(g2, g2, _MM_SHUFFLE(1, 1, 1, 1))), _mm_movehl_ps(g2, g2)));
        __m128 n;
        if (len2 > 0.0f) {
            n = _mm_mul_ps(g, _mm_set1_ps(InverseSqrt(len2)));
        } else {
            // The gradient can cancel out to zero, as in a thin layer. The normal then follows the
            // edge from its rock end to its air end, the way density rises.
            n = _mm_and_ps(_mm_castsi128_ps(axisLane), _mm_set1_ps(d0 < 0 ? 1.0f : -1.0f));
        }
        const __m128 p = _mm_add_ps(originV, _mm_mul_ps(cell, sizeV));
        lo = _mm_min_ps(p, lo);
        hi = _mm_max_ps(p, hi);
        // Each store writes four floats into a three-float slot. The extra one spills into the
        // next element, which the next vertex overwrites, so vertices must be stored in rising
        // order and the arrays need room for one more float after the last.
        _mm_storeu_ps(&positions[count].x, p);
        _mm_storeu_ps(&normals[count].x, n);
#else
        glm::vec3 cell = glm::vec3(base + glm::ivec3(x, y, z));
        cell[axis] += t;
        const glm::vec3 g0(
            static_cast<float>(d[i0 + 1] - d[i0 - 1]),
            static_cast<float>(d[i0 + kBlockSize] - d[i0 - kBlockSize]),
            static_cast<float>(d[i0 + kBlockSize * kBlockSize] - d[i0 - kBlockSize * kBlockSize]));
        const glm::vec3 g1(
            static_cast<float>(d[i1 + 1] - d[i1 - 1]),
            static_cast<float>(d[i1 + kBlockSize] - d[i1 - kBlockSize]),
            static_cast<float>(d[i1 + kBlockSize * kBlockSize] - d[i1 - kBlockSize * kBlockSize]));
        const glm::vec3 g = g0 * (1.0f - t) + g1 * t;
        const float len2 = glm::dot(g, g);
        glm::vec3 n(0.0f);
        if (len2 > 0.0f) {
            n = g * InverseSqrt(len2);
        } else {
            // Same fallback as above: along the edge, from rock to air.
            n[axis] = d0 < 0 ? 1.0f : -1.0f;
        }
        const glm::vec3 p = origin + cell * voxelSize;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        positions[count] = p;
        normals[count] = n;
#endif
        // Slots are not cleared between chunks, so one whose edge is not crossed may hold an old
        // index.
        edgeVertex[static_cast<std::size_t>(((axis * kV + z) * kV + y) * kV + x)] = count;
        // The paint is that of the rock end, as the surface shows the rock and not the air beside
        // it.
        paints[count] = uniformPaint ? paintFill : block.paint[static_cast<std::size_t>(d0 < 0 ? i0 : i1)];
        ++count;
    };
    auto forEachBit = [](std::uint32_t bits, auto&& f) __attribute__((always_inline)) {
        while (bits) {
            // Visits set bits from the lowest up: 0b1100 calls f(2) and then f(3).
            f(std::countr_zero(bits));
            bits &= bits - 1;
        }
    };
    for (int z = 0; z < kV; ++z) {
        for (int y = 0; y < kV; ++y) {
            const std::uint32_t m = rows[static_cast<std::size_t>(z * kV + y)];
            forEachBit((m ^ (m >> 1)) & 0xFFu, [&](int x) { addVertex(0, x, y, z); });
            if (y < kChunkSize) {
                // No mask is needed here: all nine samples of a row can start an edge in y or z,
                // whereas x has only eight edges.
                forEachBit(m ^ rows[static_cast<std::size_t>(z * kV + y + 1)],
                           [&](int x) { addVertex(1, x, y, z); });
            }
            if (z < kChunkSize) {
                forEachBit(m ^ rows[static_cast<std::size_t>((z + 1) * kV + y)],
                           [&](int x) { addVertex(2, x, y, z); });
            }
        }
    }
    // With no vertices the bounds keep their inverted start values; BuildChunkMesh drops such a
    // mesh because it has no indices.
    out.vertexCount = static_cast<int>(count);
#if defined(__SSE2__)
    alignas(16) float bounds[2][4];
    _mm_store_ps(bounds[0], lo);
    _mm_store_ps(bounds[1], hi);
    out.boundsMin = glm::vec3(bounds[0][0], bounds[0][1], bounds[0][2]);
    out.boundsMax = glm::vec3(bounds[1][0], bounds[1][1], bounds[1][2]);
#else
    out.boundsMin = lo;
    out.boundsMax = hi;
#endif

    const auto& cells = CellTable();
    std::uint32_t* indices = out.indices.data();
    int n = 0;
    for (int z = 0; z < kChunkSize; ++z) {
        for (int y = 0; y < kChunkSize; ++y) {
            const std::uint32_t a = rows[static_cast<std::size_t>(z * kV + y)];
            const std::uint32_t b = rows[static_cast<std::size_t>(z * kV + y + 1)];
            const std::uint32_t c = rows[static_cast<std::size_t>((z + 1) * kV + y)];
            const std::uint32_t e = rows[static_cast<std::size_t>((z + 1) * kV + y + 1)];
            const std::uint32_t any = a | b | c | e;
            const std::uint32_t all = a & b & c & e;
            // A cell is active if at least one of its eight corners is rock but not all. With rock
            // at x = 0..2 in all four rows, the first part is 0b111 and the full cells are 0b011,
            // which leaves cell 2. The mask drops x = 8, where no cell starts.
            const std::uint32_t active = (any | (any >> 1)) & ~(all & (all >> 1)) & 0xFFu;
            const std::uint32_t* rowVertex = edgeVertex + (z * kV + y) * kV;
            forEachBit(active, [&](int x) {
                // Each row gives two neighbouring corners, in the order of the corner bits. Cell 2
                // of that example takes 1 from every row: 1 + 4 + 16 + 64 = 85, the case with
                // corners 0, 2, 4 and 6 in rock.
                const unsigned cs = ((a >> x) & 3u) | (((b >> x) & 3u) << 2) | (((c >> x) & 3u) << 4) |
                                    (((e >> x) & 3u) << 6);
                const CellTriangles& cell = cells[cs];
                const std::uint32_t* cellVertex = rowVertex + x;
                // A fixed number of entries is copied, which avoids a loop length that varies by
                // cell. The surplus is overwritten by the next cell or lies past `indexCount`, so
                // the index buffer must have room for a full cell after the last start.
                for (int j = 0; j < kMaxCellIndices; ++j) {
                    indices[n + j] = cellVertex[cell.vertexOffset[static_cast<std::size_t>(j)]];
                }
                n += cell.indexCount;
            });
        }
    }
    out.indexCount = n;
}

}  // namespace velmora::voxel
