#include "engine/voxel/voxel_volume.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/voxel/internal/density_grid.h"
#include "engine/voxel/internal/gradient_noise.h"
#include "engine/voxel/internal/hull_builder.h"
#include "engine/voxel/internal/sample_changes.h"
#include "engine/voxel/internal/voxel_snapshot.h"

namespace velmora {

using voxel::kChunkSize;

namespace {

constexpr std::uint32_t kRoughSeed = 0x5EEDu;
constexpr float kRoughAmplitudeVoxels = 1.5f;
constexpr float kRoughFrequency = 0.3f;  // per voxel: bumps a few voxels wide

int ChunksFor(float voxelSize, float boundRadius) {
    // Whole chunks either side of the centre, with two voxels of air beyond the bound.
    const float half = (boundRadius + 2.0f * voxelSize) / (static_cast<float>(kChunkSize) * voxelSize);
    return 2 * std::max(1, static_cast<int>(std::ceil(half)));
}

// One rebuild job per listed chunk. A chunk's cells reach into the chunks after it; if all eight lie
// on one side of the surface, there is nothing to build.
std::vector<voxel::HullJob> JobsFor(const voxel::DensityGrid& grid, const std::vector<int>& chunks) {
    std::vector<voxel::HullJob> jobs(chunks.size());
    const int count = grid.ChunksPerAxis();
    for (std::size_t j = 0; j < chunks.size(); ++j) {
        const int idx = chunks[j];
        const glm::ivec3 chunk = grid.ChunkCoord(idx);
        std::uint8_t sides = 0;
        for (int k = 0; k < 8; ++k) {
            const glm::ivec3 c = chunk + glm::ivec3(k & 1, (k >> 1) & 1, (k >> 2) & 1);
            sides |= c.x >= count || c.y >= count || c.z >= count ? voxel::kHasAir
                                                                  : grid.Chunk(grid.ChunkIndex(c)).sides;
        }
        jobs[j].chunkIndex = idx;
        jobs[j].mayHaveSurface = sides == (voxel::kHasRock | voxel::kHasAir);
    }
    return jobs;
}

// Visits the chunks a brush reaching `reach` samples around sample point `c` can touch, as
// visit(chunk, index, first, last, near2): the brush's sample box clipped to the chunk, and the squared
// distance from `c` to the nearest sample of that box. The grid's outermost samples are left out, so
// they stay air and the hull is closed against the grid's faces. True when any visit returned true.
template <class Visit>
bool ForEachChunkInReach(const voxel::DensityGrid& grid, glm::vec3 c, float reach, const Visit& visit) {
    const int n = grid.SamplesPerAxis();
    const glm::ivec3 lo = glm::max(glm::ivec3(glm::ceil(c - reach)), glm::ivec3(1));
    const glm::ivec3 hi = glm::min(glm::ivec3(glm::floor(c + reach)), glm::ivec3(n - 2));
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
    const float reach2 = reach * reach;
    const glm::ivec3 c0 = lo >> voxel::kChunkShift;
    const glm::ivec3 c1 = hi >> voxel::kChunkShift;
    bool any = false;
    for (int cz = c0.z; cz <= c1.z; ++cz) {
        for (int cy = c0.y; cy <= c1.y; ++cy) {
            for (int cx = c0.x; cx <= c1.x; ++cx) {
                const glm::ivec3 chunk(cx, cy, cz);
                const glm::ivec3 s0 = glm::max(lo, chunk * kChunkSize);
                const glm::ivec3 s1 = glm::min(hi, chunk * kChunkSize + kChunkSize - 1);
                const glm::vec3 nearest = glm::clamp(c, glm::vec3(s0), glm::vec3(s1));
                const float near2 = glm::dot(nearest - c, nearest - c);
                if (near2 > reach2) continue;
                any |= visit(chunk, grid.ChunkIndex(chunk), s0, s1, near2);
            }
        }
    }
    return any;
}

// Enough replaced hulls to feed a big carve's rebuild without allocating.
constexpr std::size_t kMaxSpareMeshes = 256;

std::unique_ptr<ChunkMesh> CopyMesh(const ChunkMesh& m) {
    return std::make_unique<ChunkMesh>(m);
}

std::size_t MeshBytes(const ChunkMesh& m) {
    return sizeof(ChunkMesh) + m.positions.capacity() * sizeof(glm::vec3) +
           m.normals.capacity() * sizeof(glm::vec3) + m.paints.capacity() +
           m.indices.capacity() * sizeof(std::uint32_t);
}

}  // namespace

std::size_t VoxelSnapshot::MemoryBytes() const {
    std::size_t bytes = sizeof(*this) + grid.MemoryBytes() + meshes.capacity() * sizeof(meshes[0]);
    for (const auto& m : meshes) bytes += MeshBytes(*m);
    return bytes;
}

VoxelVolume::VoxelVolume(const VoxelVolumeDef& def)
    : voxelSize_(std::max(def.voxelSize, 0.01f)),
      boundRadius_(std::max(def.boundRadius, 0.0f)),
      grid_(std::make_unique<voxel::DensityGrid>(ChunksFor(voxelSize_, boundRadius_))),
      hull_(std::make_unique<voxel::HullBuilder>()),
      roughNoise_(std::make_unique<voxel::GradientNoise>(kRoughSeed)),
      changes_(std::make_unique<voxel::SampleChanges>(grid_->ChunkCount())) {
    static_assert(std::is_same_v<ChangedRows, voxel::ChunkRows>);
    const int n = grid_->SamplesPerAxis();
    origin_ = glm::vec3(-static_cast<float>(n / 2) * voxelSize_);
    const auto chunks = static_cast<std::size_t>(grid_->ChunkCount());
    dirty_.assign(chunks, 0);
    meshes_.resize(chunks);
    meshSerial_.assign(chunks, 0);
}

VoxelVolume::~VoxelVolume() {
    hull_->Wait();
}

int VoxelVolume::SamplesPerAxis() const {
    return grid_->SamplesPerAxis();
}
int VoxelVolume::ChunksPerAxis() const {
    return grid_->ChunksPerAxis();
}

void VoxelVolume::SetTransform(const glm::mat4& localToWorld) {
    localToWorld_ = localToWorld;
    worldToLocal_ = glm::inverse(localToWorld);
    const float scale = glm::length(glm::vec3(localToWorld[0]));
    worldToLocalScale_ = scale > 0.0f ? 1.0f / scale : 1.0f;
}

bool VoxelVolume::Restricted(glm::vec3 p) const {
    for (const Restriction& r : restrictions_) {
        if (p.x >= r.min.x && p.y >= r.min.y && p.z >= r.min.z && p.x <= r.max.x && p.y <= r.max.y &&
            p.z <= r.max.z) {
            return true;
        }
    }
    return false;
}

void VoxelVolume::AddRestriction(glm::vec3 localMin, glm::vec3 localMax) {
    restrictions_.push_back({glm::min(localMin, localMax), glm::max(localMin, localMax)});
}

void VoxelVolume::ClearRestrictions() {
    restrictions_.clear();
}

void VoxelVolume::MarkDirty(glm::ivec3 lo, glm::ivec3 hi) {
    // A sample is read by the cells up to two samples before it (gradient of an edge's far end) and
    // one after it (gradient of an edge's near end).
    const int last = grid_->ChunksPerAxis() - 1;
    const glm::ivec3 c0 = glm::clamp((lo - 2) >> voxel::kChunkShift, glm::ivec3(0), glm::ivec3(last));
    const glm::ivec3 c1 = glm::clamp((hi + 1) >> voxel::kChunkShift, glm::ivec3(0), glm::ivec3(last));
    for (int z = c0.z; z <= c1.z; ++z) {
        for (int y = c0.y; y <= c1.y; ++y) {
            for (int x = c0.x; x <= c1.x; ++x) {
                MarkChunk(static_cast<std::size_t>(grid_->ChunkIndex({x, y, z})), kDirty | kFull);
            }
        }
    }
}

void VoxelVolume::MarkChunk(std::size_t index, std::uint8_t state) {
    if (!(dirty_[index] & kDirty)) dirtyList_.push_back(static_cast<int>(index));
    dirty_[index] |= state;
}

void VoxelVolume::BeginWrite() {
    hull_->Wait();
    if (changesInFlight_) {
        changes_->Clear();
        changesInFlight_ = false;
    }
}

void VoxelVolume::MarkReaders(glm::ivec3 chunk, const ChangedRows& changed, std::uint8_t state,
                              bool cornersOnly) {
    // A chunk's hull reads the samples of its cells, [0, 8] on every axis from its first sample, and
    // for gradients one sample more either side along one axis at a time: [-1, 9] on one axis with
    // [0, 8] on the other two. Per axis, a chunk `o` after or before this one reads these of its
    // samples: o = 0 all of them; o = -1 layer 0 with the cells, layer 1 for gradients; o = +1 layer 7
    // for gradients.
    // rows[ys][zs]: the changed samples (x bits) of the rows in the y and z layers of set ys and zs,
    // where set 0 is every layer, 1 layer 0, 2 layer 1, 3 layer 7.
    std::array<std::array<unsigned, 4>, 4> rows{};
    for (int z = 0; z < kChunkSize; ++z) {
        std::array<unsigned, 4> byY{};
        for (int y = 0; y < kChunkSize; ++y) byY[0] |= changed[static_cast<std::size_t>(z * kChunkSize + y)];
        if (!byY[0]) continue;
        byY[1] = changed[static_cast<std::size_t>(z * kChunkSize)];
        byY[2] = changed[static_cast<std::size_t>(z * kChunkSize + 1)];
        byY[3] = changed[static_cast<std::size_t>(z * kChunkSize + kChunkSize - 1)];
        const int zs = z == 0 ? 1 : (z == 1 ? 2 : (z == kChunkSize - 1 ? 3 : -1));
        for (std::size_t ys = 0; ys < 4; ++ys) {
            rows[ys][0] |= byY[ys];
            if (zs >= 0) rows[ys][static_cast<std::size_t>(zs)] |= byY[ys];
        }
    }
    if (!rows[0][0]) return;
    // Per offset -1, 0, +1: the set read with the cells (-1: none) and the set read for gradients.
    static constexpr int kCellSet[3] = {1, 0, -1};
    static constexpr int kGradientSet[3] = {2, -1, 3};
    static constexpr unsigned kCellX[3] = {0x01u, 0xFFu, 0u};
    static constexpr unsigned kGradientX[3] = {0x02u, 0u, 0x80u};
    for (int oz = 0; oz < 3; ++oz) {
        for (int oy = 0; oy < 3; ++oy) {
            const int cy = kCellSet[oy], gy = kGradientSet[oy], cz = kCellSet[oz], gz = kGradientSet[oz];
            unsigned cellRows = 0;  // changed x bits of rows read with the cells in y and z
            unsigned oneAway = 0;   // of rows read for gradients in y or in z (cells in the other)
            auto at = [&rows](int ys, int zs) {
                return rows[static_cast<std::size_t>(ys)][static_cast<std::size_t>(zs)];
            };
            if (cy >= 0 && cz >= 0) cellRows = at(cy, cz);
            if (!cornersOnly && gy >= 0 && cz >= 0) oneAway |= at(gy, cz);
            if (!cornersOnly && cy >= 0 && gz >= 0) oneAway |= at(cy, gz);
            if (!cellRows && !oneAway) continue;
            for (int ox = 0; ox < 3; ++ox) {
                unsigned read = cellRows & kCellX[ox];
                if (!cornersOnly) read |= (cellRows & kGradientX[ox]) | (oneAway & kCellX[ox]);
                if (!read) continue;
                const glm::ivec3 reader = chunk + glm::ivec3(ox - 1, oy - 1, oz - 1);
                if (!grid_->ChunkInside(reader)) continue;
                MarkChunk(static_cast<std::size_t>(grid_->ChunkIndex(reader)), state);
            }
        }
    }
}

void VoxelVolume::MarkAllDirty() {
    for (std::size_t i = 0; i < dirty_.size(); ++i) MarkChunk(i, kDirty | kFull);
}

// Rewrites every sample within `reach` voxels of `c` (sample coordinates) with
// op(sample, squared distance in voxels, old density in voxels); NaN leaves the sample alone.
template <class Op>
bool VoxelVolume::ApplyToSphere(glm::vec3 c, float reach, const Op& op) {
    lastBall_.valid = false;
    const float boundVoxels = boundRadius_ / voxelSize_;
    const glm::vec3 centreSample = -origin_ / voxelSize_;
    const bool restricted = !restrictions_.empty();
    // Only brushes that reach the bound pay for keeping rock inside it.
    const bool nearBound = glm::length(c - centreSample) + reach > boundVoxels - voxel::kBandVoxels;
    const float reach2 = reach * reach;
    return ForEachChunkInReach(
        *grid_, c, reach, [&](glm::ivec3 chunk, int idx, glm::ivec3 s0, glm::ivec3 s1, float) {
            voxel::DensityChunk& dc = grid_->Chunk(idx);
            const std::int8_t* src = dc.density;
            std::int8_t* dst = nullptr;
            ChangedRows changedRows{};
            for (int z = s0.z; z <= s1.z; ++z) {
                const float dz = static_cast<float>(z) - c.z;
                for (int y = s0.y; y <= s1.y; ++y) {
                    const float dy = static_cast<float>(y) - c.y;
                    const float rest = reach2 - dy * dy - dz * dz;
                    if (rest < 0.0f) continue;
                    const float dx = std::sqrt(rest);
                    const int x0 = std::max(s0.x, static_cast<int>(std::ceil(c.x - dx)));
                    const int x1 = std::min(s1.x, static_cast<int>(std::floor(c.x + dx)));
                    for (int x = x0; x <= x1; ++x) {
                        const glm::ivec3 s(x, y, z);
                        const int k = voxel::SampleInChunk(x, y, z);
                        const std::int8_t q = src ? src[k] : dc.fill;
                        const float ex = static_cast<float>(x) - c.x;
                        float v = op(s, ex * ex + dy * dy + dz * dz, voxel::Dequantize(q));
                        if (std::isnan(v)) continue;
                        if (nearBound) {
                            const glm::vec3 rel = glm::vec3(s) - centreSample;
                            v = std::max(v, std::sqrt(glm::dot(rel, rel)) - boundVoxels);
                        }
                        const std::int8_t nq = voxel::Quantize(v);
                        if (nq == q) continue;
                        if (restricted && Restricted(origin_ + glm::vec3(s) * voxelSize_)) continue;
                        if (!dst) {
                            dst = grid_->MutableDensity(idx);
                            src = dst;
                        }
                        dst[k] = nq;
                        changedRows[static_cast<std::size_t>(k >> voxel::kChunkShift)] |=
                            static_cast<std::uint8_t>(1u << (x & voxel::kChunkMask));
                    }
                }
            }
            if (!dst) return false;
            grid_->Settle(idx);
            MarkReaders(chunk, changedRows, kDirty | kFull, false);
            return true;
        });
}

namespace {

// Whether a hole (`hole`) or a ball of rock cannot change a chunk row: every sample is on the
// brush's own side and the row lies outside the brush (`outside`), or every sample is already as far
// to that side as a sample can be.
bool RowUntouched(const std::int8_t* row, bool hole, bool outside) {
    std::uint64_t bits;
    std::memcpy(&bits, row, sizeof bits);
    constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
    constexpr std::uint64_t kSigns = kEachByte * 0x80u;
    constexpr std::uint64_t kAllAir = kEachByte * static_cast<std::uint8_t>(voxel::kAir);
    constexpr std::uint64_t kAllRock = kEachByte * static_cast<std::uint8_t>(voxel::kRock);
    const std::uint64_t signs = bits & kSigns;
    if (hole) return bits == kAllAir || (outside && signs == 0);
    return bits == kAllRock || (outside && signs == kSigns);
}

// What one row of a ball did to its samples, as bits: which changed, and which of those changed side.
struct RowChange {
    unsigned changed = 0;
    unsigned flipped = 0;
};

// Rewrites one chunk row of samples with the ball's distance where it beats the old one (see
// SetBall). Samples beyond the ball's reach come out unchanged by themselves (their distance
// saturates at the band), so whole rows are done without bounds.
RowChange BallRow(std::int8_t* row, const float* ex2, float dyz2, float r, bool empty) {
    RowChange out;
#if defined(__SSE2__)
    const __m128i raw = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
    const __m128i wide = _mm_srai_epi16(_mm_unpacklo_epi8(raw, raw), 8);
    const __m128i old[2] = {_mm_srai_epi32(_mm_unpacklo_epi16(wide, wide), 16),
                            _mm_srai_epi32(_mm_unpackhi_epi16(wide, wide), 16)};
    __m128i next[2];
    for (int h = 0; h < 2; ++h) {
        const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_loadu_ps(ex2 + 4 * h), _mm_set1_ps(dyz2)));
        const __m128 v = empty ? _mm_sub_ps(_mm_set1_ps(r), d) : _mm_sub_ps(d, _mm_set1_ps(r));
        // As Quantize: clamped to the band, then rounded down.
        const __m128 f =
            _mm_min_ps(_mm_max_ps(_mm_mul_ps(v, _mm_set1_ps(voxel::kQuantaPerVoxel)), _mm_set1_ps(-128.0f)),
                       _mm_set1_ps(127.0f));
        __m128i q = _mm_cvttps_epi32(f);
        q = _mm_add_epi32(q, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(q), f)));
        const __m128i takeNew = empty ? _mm_cmpgt_epi32(q, old[h]) : _mm_cmplt_epi32(q, old[h]);
        next[h] = _mm_or_si128(_mm_and_si128(takeNew, q), _mm_andnot_si128(takeNew, old[h]));
    }
    const __m128i packed = _mm_packs_epi16(_mm_packs_epi32(next[0], next[1]), _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i*>(row), packed);
    out.changed = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(packed, raw))) & 0xFFu;
    // The sign bits that differ.
    out.flipped = static_cast<unsigned>(_mm_movemask_epi8(_mm_xor_si128(packed, raw))) & 0xFFu;
#else
    for (int x = 0; x < kChunkSize; ++x) {
        const float d = std::sqrt(ex2[x] + dyz2);
        const std::int8_t q = voxel::Quantize(empty ? r - d : d - r);
        const std::int8_t nq = empty ? std::max(row[x], q) : std::min(row[x], q);
        out.changed |= static_cast<unsigned>(nq != row[x]) << x;
        out.flipped |= static_cast<unsigned>(voxel::IsRock(nq) != voxel::IsRock(row[x])) << x;
        row[x] = nq;
    }
#endif
    return out;
}

}  // namespace

bool VoxelVolume::SetBall(glm::vec3 c, float r, bool empty) {
    if (lastBall_.valid && lastBall_.c == c && lastBall_.r == r && lastBall_.empty == empty) return false;
    lastBall_ = {c, r, empty, true};
    const float reach = r + voxel::kBandVoxels;
    const float reach2 = reach * reach;
    const float r2 = r * r;
    // A sample changes only where the ball's distance beats the old one: r - d > old for a hole,
    // d - r < old for rock, i.e. d < r -+ old.
    const float sign = empty ? -1.0f : 1.0f;
    // The samples of a random spot of the planet are rarely in the cache: ask for all of them first,
    // so that they arrive together instead of one chunk after another.
    (void)ForEachChunkInReach(*grid_, c, reach, [&](glm::ivec3, int idx, glm::ivec3, glm::ivec3, float) {
        if (const std::int8_t* d = grid_->Chunk(idx).density) {
            for (int line = 0; line < voxel::kChunkSamples; line += 64) __builtin_prefetch(d + line, 1);
        }
        return false;
    });
    return ForEachChunkInReach(
        *grid_, c, reach, [&](glm::ivec3 chunk, int idx, glm::ivec3 s0, glm::ivec3 s1, float near2) {
            voxel::DensityChunk& dc = grid_->Chunk(idx);
            if (!dc.density) {
                // Already as far to the ball's side as a sample can be (the inside of an earlier
                // hole, the open sky): nothing can change, so no storage is expanded and given back.
                if (dc.fill == (empty ? voxel::kAir : voxel::kRock)) return false;
                const float limit = r + sign * voxel::Dequantize(dc.fill);
                if (limit <= 0.0f || near2 >= limit * limit) return false;
            }
            // Samples on the ball's own side (air for a hole, rock for a ball) change only
            // inside the ball, where its distance beats theirs.
            const std::uint8_t ownSide = empty ? voxel::kHasAir : voxel::kHasRock;
            if (dc.sides == ownSide && near2 >= r2) return false;
            std::int8_t* dst = grid_->MutableDensity(idx);
            const int bx = chunk.x * kChunkSize;
            std::array<float, kChunkSize> ex2;
            float nearestEx2 = std::numeric_limits<float>::max();
            for (int x = 0; x < kChunkSize; ++x) {
                const float ex = static_cast<float>(bx + x) - c.x;
                ex2[static_cast<std::size_t>(x)] = ex * ex;
                nearestEx2 = std::min(nearestEx2, ex * ex);
            }
            ChangedRows changedRows{};
            ChangedRows flippedRows{};
            bool anyChanged = false;
            bool anyFlipped = false;
            for (int z = s0.z; z <= s1.z; ++z) {
                const float dz = static_cast<float>(z) - c.z;
                for (int y = s0.y; y <= s1.y; ++y) {
                    const float dy = static_cast<float>(y) - c.y;
                    const float dyz2 = dy * dy + dz * dz;
                    // A row whose nearest sample is beyond the reach keeps every sample: the ball's
                    // distance there is past the band, as deep on the far side as a sample can be.
                    if (dyz2 + nearestEx2 >= reach2) continue;
                    std::int8_t* rowSamples = dst + voxel::SampleInChunk(0, y, z);
                    if (RowUntouched(rowSamples, empty, dyz2 + nearestEx2 >= r2)) continue;
                    const RowChange row = BallRow(rowSamples, ex2.data(), dyz2, r, empty);
                    if (!row.changed) continue;
                    const auto i = static_cast<std::size_t>((z & voxel::kChunkMask) * kChunkSize +
                                                            (y & voxel::kChunkMask));
                    changedRows[i] = static_cast<std::uint8_t>(row.changed);
                    flippedRows[i] = static_cast<std::uint8_t>(row.flipped);
                    anyChanged = true;
                    anyFlipped |= row.flipped != 0;
                }
            }
            grid_->Settle(idx);
            if (!anyChanged) return false;
            // The readers rebuild only where a changed sample reaches their hull, unless a corner of
            // their cells changed side.
            changes_->Add(idx, changedRows);
            MarkReaders(chunk, changedRows, kDirty, false);
            if (anyFlipped) MarkReaders(chunk, flippedRows, kDirty | kFull, true);
            return true;
        });
}

bool VoxelVolume::ModifySphere(glm::vec3 worldCentre, glm::quat rotation, float radius, int treeDepth,
                               int value, int mode, int dimension) {
    if (treeDepth < 1 || dimension != 0 || !(radius > 0.0f) || !std::isfinite(radius)) return false;
    if (!std::isfinite(worldCentre.x) || !std::isfinite(worldCentre.y) || !std::isfinite(worldCentre.z))
        return false;
    if (mode < 0 || mode > static_cast<int>(VoxelModifyMode::SolidPaint)) return false;
    BeginWrite();

    const glm::vec3 centre = glm::vec3(worldToLocal_ * glm::vec4(worldCentre, 1.0f));
    const float r = radius * worldToLocalScale_ / voxelSize_;  // in voxels
    const float strength = static_cast<float>(std::clamp(value, 0, kVoxelFullValue)) / kVoxelFullValue;
    const auto m = static_cast<VoxelModifyMode>(mode);
    if (m == VoxelModifyMode::SolidPaint) return PaintSphere(centre, r, std::clamp(value, 0, 255));
    if (m == VoxelModifyMode::Smooth) return SmoothSphere(centre, r, strength);

    const glm::vec3 c = (centre - origin_) / voxelSize_;  // centre in sample coordinates
    const float reach = r + voxel::kBandVoxels;
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // Full-strength holes and balls of rock take the fast path, unless they have to spare restricted
    // boxes. A ball of rock near the bound also has to keep its rock inside it; a hole only takes rock
    // away, so it never has to.
    const glm::vec3 centreSample = -origin_ / voxelSize_;
    const bool nearBound =
        glm::length(c - centreSample) + reach > boundRadius_ / voxelSize_ - voxel::kBandVoxels;
    if (restrictions_.empty()) {
        if (m == VoxelModifyMode::Set && strength == 1.0f) return SetBall(c, r, true);
        if (m == VoxelModifyMode::Subtractive) return SetBall(c, r * strength, true);
        if (m == VoxelModifyMode::Additive && !nearBound) return SetBall(c, r * strength, false);
    }

    switch (m) {
        case VoxelModifyMode::Set:
            if (strength == 1.0f) {
                // The laser's path: most samples are air already or out of the hole's reach, and are
                // rejected before any square root.
                return ApplyToSphere(c, reach, [&](glm::ivec3, float d2, float old) {
                    const float limit = r - old;
                    if (limit <= 0.0f || d2 >= limit * limit) return nan;
                    return r - std::sqrt(d2);
                });
            }
            return ApplyToSphere(c, reach, [&](glm::ivec3, float d2, float old) {
                const float d = std::sqrt(d2);
                const float hole = std::max(old, r - d);
                const float rock = std::min(old, d - r);
                return rock + (hole - rock) * strength;
            });
        case VoxelModifyMode::Additive: {
            const float rs = r * strength;
            return ApplyToSphere(c, rs + voxel::kBandVoxels, [&](glm::ivec3, float d2, float old) {
                const float limit = rs + old;
                if (limit <= 0.0f || d2 >= limit * limit) return nan;
                return std::sqrt(d2) - rs;
            });
        }
        case VoxelModifyMode::Subtractive: {
            const float rs = r * strength;
            return ApplyToSphere(c, rs + voxel::kBandVoxels, [&](glm::ivec3, float d2, float old) {
                const float limit = rs - old;
                if (limit <= 0.0f || d2 >= limit * limit) return nan;
                return rs - std::sqrt(d2);
            });
        }
        case VoxelModifyMode::Rough: {
            const glm::quat toBrush = glm::inverse(glm::normalize(rotation));
            return ApplyToSphere(c, r, [&](glm::ivec3 s, float d2, float old) {
                const float falloff = 1.0f - std::sqrt(d2) / r;
                const glm::vec3 p = toBrush * (glm::vec3(s) - c) * kRoughFrequency;
                return old + roughNoise_->At(p) * kRoughAmplitudeVoxels * strength * falloff;
            });
        }
        default:
            return false;
    }
}

bool VoxelVolume::SmoothSphere(glm::vec3 centre, float r, float strength) {
    const glm::vec3 c = (centre - origin_) / voxelSize_;
    const glm::ivec3 lo = glm::ivec3(glm::floor(c - r));
    const glm::ivec3 hi = glm::ivec3(glm::ceil(c + r));
    // Blur from a copy, so every sample sees its neighbours as they were before the stroke.
    const glm::ivec3 size = hi - lo + 3;
    std::vector<float> before(static_cast<std::size_t>(size.x) * size.y * size.z);
    auto at = [&](glm::ivec3 s) -> float& {
        const glm::ivec3 o = s - lo + 1;
        return before[static_cast<std::size_t>((o.z * size.y + o.y) * size.x + o.x)];
    };
    for (int z = lo.z - 1; z <= hi.z + 1; ++z) {
        for (int y = lo.y - 1; y <= hi.y + 1; ++y) {
            for (int x = lo.x - 1; x <= hi.x + 1; ++x)
                at({x, y, z}) = voxel::Dequantize(grid_->Sample(x, y, z));
        }
    }
    return ApplyToSphere(c, r, [&](glm::ivec3 s, float d2, float old) {
        const float mean = (at(s + glm::ivec3(1, 0, 0)) + at(s - glm::ivec3(1, 0, 0)) +
                            at(s + glm::ivec3(0, 1, 0)) + at(s - glm::ivec3(0, 1, 0)) +
                            at(s + glm::ivec3(0, 0, 1)) + at(s - glm::ivec3(0, 0, 1)) + 2.0f * old) /
                           8.0f;
        const float w = strength * (1.0f - std::sqrt(d2) / r);
        return old + (mean - old) * w;
    });
}

bool VoxelVolume::PaintSphere(glm::vec3 centre, float r, int paint) {
    const glm::vec3 c = (centre - origin_) / voxelSize_;
    const int n = grid_->SamplesPerAxis();
    const glm::ivec3 lo = glm::max(glm::ivec3(glm::floor(c - r)), glm::ivec3(0));
    const glm::ivec3 hi = glm::min(glm::ivec3(glm::ceil(c + r)), glm::ivec3(n - 1));
    const auto value = static_cast<std::uint8_t>(paint);
    const float r2 = r * r;
    bool any = false;
    for (int z = lo.z; z <= hi.z; ++z) {
        for (int y = lo.y; y <= hi.y; ++y) {
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::vec3 d = glm::vec3(x, y, z) - c;
                if (glm::dot(d, d) > r2 || grid_->Paint(x, y, z) == value) continue;
                if (!restrictions_.empty() && Restricted(origin_ + glm::vec3(x, y, z) * voxelSize_)) continue;
                const glm::ivec3 s(x, y, z);
                const int idx = grid_->ChunkIndex(s >> 3);
                grid_->MutablePaint(idx)[voxel::SampleInChunk(x, y, z)] = value;
                MarkDirty(s, s);
                any = true;
            }
        }
    }
    return any;
}

void VoxelVolume::ClearMeshes() {
    BeginWrite();
    (void)hull_->TakeFinished();
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (meshes_[i]) {
            meshes_[i].reset();
            pendingChanges_.push_back(static_cast<int>(i));
        }
        meshSerial_[i] = rebuildSerial_;
        dirty_[i] |= kDropped;
    }
    triangleCount_ = 0;
}

void VoxelVolume::ResetVoxelData() {
    BeginWrite();
    lastBall_.valid = false;
    grid_->Clear();
    MarkAllDirty();
}

void VoxelVolume::Reset() {
    ClearRestrictions();
    ClearMeshes();
    ResetVoxelData();
}

void VoxelVolume::Fill(const DensitySource& source) {
    BeginWrite();
    lastBall_.valid = false;
    const float h = voxelSize_;
    const float margin = voxel::kBandVoxels * h;
    const int n = grid_->SamplesPerAxis();
    const int last = grid_->ChunksPerAxis() - 1;
    const glm::vec3 centreSample = -origin_ / h;
    const float boundVoxels = boundRadius_ / h;
    tbb::parallel_for(
        tbb::blocked_range<int>(0, grid_->ChunkCount()), [&](const tbb::blocked_range<int>& range) {
            std::array<float, voxel::kChunkSamples> block;
            for (int idx = range.begin(); idx != range.end(); ++idx) {
                voxel::DensityChunk& c = grid_->Chunk(idx);
                grid_->ResetChunk(idx);
                const glm::ivec3 chunk = grid_->ChunkCoord(idx);
                const glm::vec3 first = origin_ + glm::vec3(chunk * kChunkSize) * h;
                const glm::vec3 lastSample = first + glm::vec3(static_cast<float>(kChunkSize - 1) * h);
                DensityRegion region = source.Classify(first, lastSample, margin);
                const bool onBorder = glm::any(glm::equal(chunk, glm::ivec3(0))) ||
                                      glm::any(glm::equal(chunk, glm::ivec3(last)));
                const float farthest = glm::length(glm::max(glm::abs(first), glm::abs(lastSample)));
                if (region == DensityRegion::Rock && (onBorder || farthest > boundRadius_ - margin)) {
                    region = DensityRegion::Mixed;
                }
                if (region == DensityRegion::Rock) c.fill = voxel::kRock;
                if (region != DensityRegion::Mixed) {
                    grid_->Settle(idx);
                    continue;
                }
                source.SampleBlock(first, h, kChunkSize, block.data());
                std::int8_t* d = grid_->MutableDensity(idx);
                const float invH = 1.0f / h;
                for (int k = 0; k < voxel::kChunkSamples; ++k)
                    d[k] = voxel::Quantize(block[static_cast<std::size_t>(k)] * invH);
                // Rock stays inside the bound, and the outermost samples stay air.
                if (onBorder || farthest > boundRadius_ - margin) {
                    for (int k = 0; k < voxel::kChunkSamples; ++k) {
                        const glm::ivec3 s = chunk * kChunkSize + glm::ivec3(k & 7, (k >> 3) & 7, k >> 6);
                        const glm::vec3 rel = glm::vec3(s) - centreSample;
                        float v =
                            std::max(voxel::Dequantize(d[k]), std::sqrt(glm::dot(rel, rel)) - boundVoxels);
                        if (glm::any(glm::equal(s, glm::ivec3(0))) ||
                            glm::any(glm::equal(s, glm::ivec3(n - 1)))) {
                            v = std::max(v, voxel::kBandVoxels);
                        }
                        d[k] = voxel::Quantize(v);
                    }
                }
                grid_->Settle(idx);
            }
        });
    MarkAllDirty();
}

void VoxelVolume::BeginRebuild() {
    if (dirtyList_.empty()) return;
    hull_->Wait();
    ++rebuildSerial_;
    std::vector<voxel::HullJob> jobs = JobsFor(*grid_, dirtyList_);
    dirtyList_.clear();
    for (voxel::HullJob& job : jobs) {
        std::uint8_t& state = dirty_[static_cast<std::size_t>(job.chunkIndex)];
        job.mustRebuild = (state & (kFull | kDropped)) != 0;
        state = 0;
        if (spareMeshes_.empty() || !job.mayHaveSurface) continue;
        job.spare = std::move(spareMeshes_.back());
        spareMeshes_.pop_back();
    }
    hull_->Kick(*grid_, *changes_, std::move(jobs), rebuildSerial_, voxelSize_, origin_);
    changesInFlight_ = true;
}

std::shared_ptr<const VoxelSnapshot> VoxelVolume::TakeSnapshot() {
    BeginWrite();
    (void)hull_->TakeFinished();  // superseded by the full rebuild below
    // Every chunk is rebuilt now, so nothing is left dirty and every hull is whole again.
    std::fill(dirty_.begin(), dirty_.end(), std::uint8_t{0});
    dirtyList_.clear();
    changes_->Clear();
    std::vector<int> all(static_cast<std::size_t>(grid_->ChunkCount()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    auto batch = std::make_unique<voxel::HullBatch>();
    batch->serial = ++rebuildSerial_;
    batch->jobs = JobsFor(*grid_, all);
    voxel::BuildJobs(*grid_, nullptr, *batch, voxelSize_, origin_);

    auto snapshot = std::make_shared<VoxelSnapshot>(grid_->ChunksPerAxis());
    snapshot->voxelSize = voxelSize_;
    snapshot->boundRadius = boundRadius_;
    snapshot->grid.CopyFrom(*grid_);
    for (const voxel::HullJob& job : batch->jobs) {
        if (job.mesh) snapshot->meshes.push_back(CopyMesh(*job.mesh));
    }
    // Only chunks that have a hull, or had one, need to be in the batch the volume publishes.
    std::erase_if(batch->jobs, [this](const voxel::HullJob& job) {
        return !job.mesh && !meshes_[static_cast<std::size_t>(job.chunkIndex)];
    });
    hull_->AddFinished(std::move(batch));
    return snapshot;
}

bool VoxelVolume::RestoreSnapshot(const VoxelSnapshot& snapshot) {
    if (snapshot.grid.ChunksPerAxis() != grid_->ChunksPerAxis() || snapshot.voxelSize != voxelSize_ ||
        snapshot.boundRadius != boundRadius_) {
        return false;
    }
    BeginWrite();
    (void)hull_->TakeFinished();  // their hulls are of a field that is gone
    lastBall_.valid = false;
    grid_->CopyFrom(snapshot.grid);
    // The snapshot's hulls replace every one, so nothing is left dirty.
    std::fill(dirty_.begin(), dirty_.end(), std::uint8_t{0});
    dirtyList_.clear();
    changes_->Clear();

    // The snapshot's hulls, plus an empty one for every chunk that has a hull the snapshot has not.
    auto batch = std::make_unique<voxel::HullBatch>();
    batch->serial = ++rebuildSerial_;
    std::vector<std::uint8_t> covered(meshes_.size(), 0);
    batch->jobs.reserve(snapshot.meshes.size());
    for (const auto& m : snapshot.meshes) {
        voxel::HullJob job;
        job.chunkIndex = m->chunkIndex;
        job.mayHaveSurface = true;
        job.mesh = CopyMesh(*m);
        covered[static_cast<std::size_t>(m->chunkIndex)] = 1;
        batch->jobs.push_back(std::move(job));
    }
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (meshes_[i] && !covered[i]) {
            voxel::HullJob job;
            job.chunkIndex = static_cast<int>(i);
            batch->jobs.push_back(std::move(job));
        }
    }
    hull_->AddFinished(std::move(batch));
    return true;
}

void VoxelVolume::WaitForRebuild() {
    hull_->Wait();
}

std::vector<int> VoxelVolume::SwapFinished() {
    std::vector<int> changed = std::move(pendingChanges_);
    pendingChanges_.clear();
    auto keepSpare = [this](std::unique_ptr<ChunkMesh> mesh) {
        if (mesh && spareMeshes_.size() < kMaxSpareMeshes) spareMeshes_.push_back(std::move(mesh));
    };
    for (auto& batch : hull_->TakeFinished()) {
        for (voxel::HullJob& job : batch->jobs) {
            keepSpare(std::move(job.spare));
            const auto i = static_cast<std::size_t>(job.chunkIndex);
            if (batch->serial <= meshSerial_[i]) {  // a newer hull is already out
                keepSpare(std::move(job.mesh));
                continue;
            }
            meshSerial_[i] = batch->serial;
            if (job.unchanged) continue;  // the published hull is still this chunk's
            std::unique_ptr<ChunkMesh>& slot = meshes_[i];
            if (!job.mesh && !slot) continue;
            if (slot) triangleCount_ -= slot->TriangleCount();
            if (job.mesh) {
                job.mesh->version = ++versionCounter_;
                triangleCount_ += job.mesh->TriangleCount();
            }
            keepSpare(std::exchange(slot, std::move(job.mesh)));
            changed.push_back(job.chunkIndex);
        }
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

std::vector<int> VoxelVolume::RebuildNow() {
    BeginRebuild();
    WaitForRebuild();
    return SwapFinished();
}

std::vector<int> VoxelVolume::RebuildAllNow() {
    hull_->Wait();
    MarkAllDirty();
    return RebuildNow();
}

void VoxelVolume::ForEachMesh(const std::function<void(const ChunkMesh&)>& visit) const {
    for (const auto& mesh : meshes_) {
        if (mesh) visit(*mesh);
    }
}

const ChunkMesh* VoxelVolume::MeshOf(int chunkIndex) const {
    if (chunkIndex < 0 || static_cast<std::size_t>(chunkIndex) >= meshes_.size()) return nullptr;
    return meshes_[static_cast<std::size_t>(chunkIndex)].get();
}

std::size_t VoxelVolume::MemoryBytes() const {
    std::size_t bytes = sizeof(*this) + grid_->MemoryBytes() + dirty_.capacity() +
                        dirtyList_.capacity() * sizeof(int) + meshes_.capacity() * sizeof(meshes_[0]) +
                        meshSerial_.capacity() * sizeof(std::uint64_t);
    for (const auto& m : meshes_) bytes += m ? MeshBytes(*m) : 0;
    for (const auto& m : spareMeshes_) bytes += MeshBytes(*m);
    return bytes;
}

}  // namespace velmora
