// Queries against the density itself: exact right after a modification, before any hull rebuild.
#include <algorithm>
#include <cmath>

#include "engine/voxel/internal/density_grid.h"
#include "engine/voxel/voxel_volume.h"

namespace velmora {

namespace {
// Each halving cuts the bracket in two, so fourteen leave 1/16384 of the last march step.
constexpr int kBisections = 14;
}

// Blends the eight samples around a local point: along x into four values, along y into two, then
// along z. The result is in voxels and negative in rock.
float VoxelVolume::DensityVoxels(glm::vec3 local) const {
    const glm::vec3 g = (local - origin_) / voxelSize_;
    // A plain cast rounds towards zero: g = -0.25 would give cell 0 and fraction -0.25, where
    // floor gives cell -1 and fraction 0.75.
    const glm::vec3 f0 = glm::floor(g);
    const glm::ivec3 i(f0);
    const glm::vec3 t = g - f0;
    auto s = [&](int x, int y, int z) { return voxel::Dequantize(grid_->Sample(i.x + x, i.y + y, i.z + z)); };
    const float x00 = s(0, 0, 0) + (s(1, 0, 0) - s(0, 0, 0)) * t.x;
    const float x10 = s(0, 1, 0) + (s(1, 1, 0) - s(0, 1, 0)) * t.x;
    const float x01 = s(0, 0, 1) + (s(1, 0, 1) - s(0, 0, 1)) * t.x;
    const float x11 = s(0, 1, 1) + (s(1, 1, 1) - s(0, 1, 1)) * t.x;
    const float y0 = x00 + (x10 - x00) * t.y;
    const float y1 = x01 + (x11 - x01) * t.y;
    return y0 + (y1 - y0) * t.z;
}

// Takes the difference across one voxel on each axis. The result points from rock towards air and
// is not normalised. It is zero where the density is flat, so a caller must check before
// normalising.
glm::vec3 VoxelVolume::GradientAt(glm::vec3 local) const {
    const float e = 0.5f * voxelSize_;
    return {DensityVoxels(local + glm::vec3(e, 0, 0)) - DensityVoxels(local - glm::vec3(e, 0, 0)),
            DensityVoxels(local + glm::vec3(0, e, 0)) - DensityVoxels(local - glm::vec3(0, e, 0)),
            DensityVoxels(local + glm::vec3(0, 0, e)) - DensityVoxels(local - glm::vec3(0, 0, e))};
}

// Marches through the grid's box in local space until the density turns negative, then bisects the
// last step. A ray that starts in rock hits at distance 0.
std::optional<VoxelRayHit> VoxelVolume::Raycast(glm::vec3 worldOrigin, glm::vec3 worldDir,
                                                float maxDist) const {
    const float dirLength = glm::length(worldDir);
    // The negated comparisons also reject NaN, which a plain "<= 0" test would let through.
    if (!(dirLength > 0.0f) || !(maxDist > 0.0f) || !std::isfinite(dirLength)) return std::nullopt;
    const glm::vec3 o = glm::vec3(worldToLocal_ * glm::vec4(worldOrigin, 1.0f));
    glm::vec3 d = glm::mat3(worldToLocal_) * (worldDir / dirLength);
    // The direction had unit length in world space, so its length here is local units per world
    // unit along this ray. It scales maxDist on the way in and t on the way out.
    const float localPerWorld = glm::length(d);
    d /= localPerWorld;
    const float maxLocal = maxDist * localPerWorld;

    // Clip the ray to the grid's box; everything outside it is air.
    const glm::vec3 boxMin = origin_;
    const glm::vec3 boxMax =
        origin_ + glm::vec3(static_cast<float>(grid_->SamplesPerAxis() - 1) * voxelSize_);
    float t0 = 0.0f;
    float t1 = maxLocal;
    for (int a = 0; a < 3; ++a) {
        // The ray runs parallel to these two faces, so dividing could give infinity or NaN. It
        // lies between them for its whole length or misses the box.
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < boxMin[a] || o[a] > boxMax[a]) return std::nullopt;
            continue;
        }
        float ta = (boxMin[a] - o[a]) / d[a];
        float tb = (boxMax[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (t0 > t1) return std::nullopt;

    float t = t0;
    float density = DensityVoxels(o + d * t);
    bool hit = density < 0.0f;
    while (!hit && t < t1) {
        // The density is a distance in voxels: step by most of it, never less than a third of a voxel.
        const float step = std::clamp(density * 0.9f, 0.3f, voxel::kBandVoxels) * voxelSize_;
        const float tn = std::min(t + step, t1);
        const float dn = DensityVoxels(o + d * tn);
        if (dn < 0.0f) {
            // a stays on the air side and b in rock. Taking b at the end puts the hit on the rock
            // side of the surface.
            float a = t;
            float b = tn;
            for (int k = 0; k < kBisections; ++k) {
                const float m = 0.5f * (a + b);
                (DensityVoxels(o + d * m) < 0.0f ? b : a) = m;
            }
            t = b;
            hit = true;
            break;
        }
        t = tn;
        density = dn;
    }
    if (!hit) return std::nullopt;

    const glm::vec3 p = o + d * t;
    glm::vec3 n = GradientAt(p);
    // Where the density is flat there is no gradient to normalise, so the normal faces back along
    // the ray.
    n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : -d;
    VoxelRayHit out;
    out.point = glm::vec3(localToWorld_ * glm::vec4(p, 1.0f));
    // Normals need the inverse transpose of localToWorld_ to stay perpendicular to the surface
    // under uneven scale.
    out.normal = glm::normalize(glm::transpose(glm::mat3(worldToLocal_)) * n);
    out.distance = t / localPerWorld;
    return out;
}

// A small sphere is settled by the density at its centre, a larger one by scanning the samples
// near it. A negative radius counts as a point.
bool VoxelVolume::SphereOverlapsSolid(glm::vec3 worldCentre, float radius) const {
    const glm::vec3 centre = glm::vec3(worldToLocal_ * glm::vec4(worldCentre, 1.0f));
    const float r = std::max(radius, 0.0f) * worldToLocalScale_ / voxelSize_;  // voxels
    const float atCentre = DensityVoxels(centre);
    // Within the band the density is a distance, so it answers directly.
    if (atCentre < std::min(r, voxel::kBandVoxels - 0.05f)) return true;
    // A density at the band's limit says only "at least this far", so it can rule out rock only
    // for a sphere smaller than the band.
    if (r <= voxel::kBandVoxels - 0.05f) return false;

    // A larger sphere: every rock sample is the centre of a ball of rock as deep as its density
    // says; the sphere overlaps the rock when it reaches one of those balls.
    const glm::vec3 c = (centre - origin_) / voxelSize_;
    // A rock sample outside the sphere can still own a ball that reaches into it, so the search
    // box grows by the deepest ball.
    const float reach = r + voxel::kBandVoxels;
    const int n = grid_->SamplesPerAxis();
    const glm::ivec3 lo = glm::max(glm::ivec3(glm::floor(c - reach)), glm::ivec3(0));
    const glm::ivec3 hi = glm::min(glm::ivec3(glm::ceil(c + reach)), glm::ivec3(n - 1));
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
    for (int cz = lo.z >> voxel::kChunkShift; cz <= hi.z >> voxel::kChunkShift; ++cz) {
        for (int cy = lo.y >> voxel::kChunkShift; cy <= hi.y >> voxel::kChunkShift; ++cy) {
            for (int cx = lo.x >> voxel::kChunkShift; cx <= hi.x >> voxel::kChunkShift; ++cx) {
                const glm::ivec3 chunk(cx, cy, cz);
                const voxel::DensityChunk& dc = grid_->Chunk(grid_->ChunkIndex(chunk));
                const glm::ivec3 s0 = glm::max(lo, chunk * voxel::kChunkSize);
                const glm::ivec3 s1 = glm::min(hi, chunk * voxel::kChunkSize + voxel::kChunkSize - 1);
                if (dc.Uniform()) {
                    if (!voxel::IsRock(dc.fill)) continue;
                    // All samples here share one depth, so testing the nearest point of the
                    // clipped chunk replaces the loop over its samples.
                    const glm::vec3 nearest = glm::clamp(c, glm::vec3(s0), glm::vec3(s1));
                    if (glm::length(nearest - c) < r - voxel::Dequantize(dc.fill)) return true;
                    continue;
                }
                for (int z = s0.z; z <= s1.z; ++z) {
                    for (int y = s0.y; y <= s1.y; ++y) {
                        for (int x = s0.x; x <= s1.x; ++x) {
                            const std::int8_t q =
                                dc.density[static_cast<std::size_t>(voxel::SampleInChunk(x, y, z))];
                            if (!voxel::IsRock(q)) continue;
                            const glm::vec3 rel = glm::vec3(x, y, z) - c;
                            // Rock density is negative, so subtracting it adds the depth: r = 5
                            // and density -2 give a limit of 7.
                            const float limit = r - voxel::Dequantize(q);
                            if (glm::dot(rel, rel) < limit * limit) return true;
                        }
                    }
                }
            }
        }
    }
    return false;
}

// Inside the box this is the interpolated density turned into world units, so it flattens out at
// the band. Outside, the distance to the box is added to the band, so the value goes on growing
// from there.
float VoxelVolume::SignedDistance(glm::vec3 worldPoint) const {
    const glm::vec3 p = glm::vec3(worldToLocal_ * glm::vec4(worldPoint, 1.0f));
    const glm::vec3 boxMin = origin_;
    const glm::vec3 boxMax =
        origin_ + glm::vec3(static_cast<float>(grid_->SamplesPerAxis() - 1) * voxelSize_);
    const float outside = glm::length(glm::max(glm::max(boxMin - p, p - boxMax), glm::vec3(0.0f)));
    const float band = voxel::kBandVoxels * voxelSize_;
    const float local = outside > 0.0f ? outside + band : DensityVoxels(p) * voxelSize_;
    return local / worldToLocalScale_;
}

float VoxelVolume::DistanceBand() const {
    return voxel::kBandVoxels * voxelSize_ / worldToLocalScale_;
}

// Samples sit on whole grid coordinates, so the paint comes from the nearest one: 3.6 reads sample
// 4, where truncation would read 3.
int VoxelVolume::PaintAt(glm::vec3 worldPoint) const {
    const glm::vec3 p = glm::vec3(worldToLocal_ * glm::vec4(worldPoint, 1.0f));
    const glm::ivec3 s(glm::round((p - origin_) / voxelSize_));
    return grid_->Paint(s.x, s.y, s.z);
}

std::size_t VoxelVolume::SolidVoxelCount() const {
    std::size_t count = 0;
    for (int i = 0; i < grid_->ChunkCount(); ++i) {
        const voxel::DensityChunk& c = grid_->Chunk(i);
        // A uniform chunk is counted from its fill value alone, without reading its density array.
        if (c.Uniform()) {
            count += voxel::IsRock(c.fill) ? voxel::kChunkSamples : 0;
            continue;
        }
        count += static_cast<std::size_t>(
            std::count_if(c.density, c.density + voxel::kChunkSamples, voxel::IsRock));
    }
    return count;
}

// Writes x fastest, then y, then z, so sample (x, y, z) lands at (z * n + y) * n + x. Values are
// in local units, not voxels.
std::vector<float> VoxelVolume::Densities() const {
    const int n = grid_->SamplesPerAxis();
    std::vector<float> out(static_cast<std::size_t>(n) * n * n);
    std::size_t k = 0;
    for (int z = 0; z < n; ++z) {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) out[k++] = voxel::Dequantize(grid_->Sample(x, y, z)) * voxelSize_;
        }
    }
    return out;
}

}  // namespace velmora
