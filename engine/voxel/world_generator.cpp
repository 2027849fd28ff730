/*
 * Bakes seeded noise into a cube map of surface radii and answers density queries from it as
 * distance from the centre minus surface radius. The constructor fills the map, its overall range
 * and a slope figure; after that they are only read. RadiusRange turns those into a radius
 * interval for a box, which lets Classify and SampleBlock skip map lookups far from the surface.
 * Generate first tries a kept snapshot that matches the volume, and otherwise fills the volume
 * through GenerateCold and keeps the result. The snapshot list is the one state that changes
 * later, and its mutex guards it.
 */
#include "engine/voxel/world_generator.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/voxel/internal/gradient_noise.h"
#include "engine/voxel/internal/voxel_snapshot.h"
#include "engine/voxel/voxel_volume.h"

namespace velmora {
namespace {

// Cube-face layout: face = axis * 2 + (positive ? 1 : 0); the face's (u, v) are the other two axes in
// order. Two faces sharing an edge measure it with the same coordinate, so the map is seamless.
constexpr int kFaceAxes[3][2] = {{1, 2}, {0, 2}, {0, 1}};

}  // namespace

struct WorldGenerator::Snapshots {
    std::mutex mutex;
    std::vector<std::shared_ptr<const VoxelSnapshot>> kept;  // one per volume size
};

WorldGenerator::WorldGenerator(const WorldGeneratorDef& def)
    : def_(def), snapshots_(std::make_shared<Snapshots>()), texels_(std::max(def.reliefResolution, 2)) {
    const voxel::GradientNoise noise(def_.seed);
    // There is one more point than texels along an edge, so points lie exactly on the face borders
    // and neighbouring faces bake the same directions there. With 64 texels, i = 0, 32 and 64 map
    // to -1, 0 and 1.
    const int n = texels_ + 1;
    relief_.resize(static_cast<std::size_t>(6 * n * n));
    minRadius_ = def_.radius;
    maxRadius_ = def_.radius;
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        const float sign = (face & 1) ? 1.0f : -1.0f;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                glm::vec3 dir(0.0f);
                dir[axis] = sign;
                dir[kFaceAxes[axis][0]] = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(texels_);
                dir[kFaceAxes[axis][1]] = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(texels_);
                const float h = noise.Fractal(glm::normalize(dir) * def_.reliefFrequency, def_.reliefOctaves);
                // The gain of 1.6 widens the relief and the clamp keeps it within the amplitude.
                // With radius 8 and amplitude 0.3, h = 0.5 gives 8.24, and from h = 0.625 upwards
                // the radius stays at 8.3.
                const float r = def_.radius + def_.reliefAmplitude * std::clamp(h * 1.6f, -1.0f, 1.0f);
                relief_[static_cast<std::size_t>((face * n + j) * n + i)] = r;
                minRadius_ = std::min(minRadius_, r);
                maxRadius_ = std::max(maxRadius_, r);
            }
        }
    }
    // Texels are at most 2/texels apart on a face of half-width 1, i.e. no closer than that angle
    // times 1/3 (at the face's corners); bilinear steps never exceed the largest texel difference.
    float step = 0.0f;
    for (int face = 0; face < 6; ++face) {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const float r = relief_[static_cast<std::size_t>((face * n + j) * n + i)];
                if (i + 1 < n)
                    step = std::max(
                        step, std::abs(relief_[static_cast<std::size_t>((face * n + j) * n + i + 1)] - r));
                if (j + 1 < n)
                    step = std::max(
                        step, std::abs(relief_[static_cast<std::size_t>((face * n + j + 1) * n + i)] - r));
            }
        }
    }
    const float minTexelAngle = 2.0f / static_cast<float>(texels_) / 3.0f;
    // With 64 texels the smallest angle is about 0.0104, so a largest step of 0.02 gives a slope
    // of about 2.1 per radian.
    slope_ = step / minTexelAngle * 1.1f;
}

void WorldGenerator::RadiusRange(glm::vec3 boxMin, glm::vec3 boxMax, float& lo, float& hi) const {
    lo = minRadius_;
    hi = maxRadius_;
    const glm::vec3 centre = (boxMin + boxMax) * 0.5f;
    const float halfDiagonal = 0.5f * glm::length(boxMax - boxMin);
    const float distance = glm::length(centre);
    // A box this close to the centre spans too wide a range of directions, so the whole planet's
    // range stands. Returning here also keeps the asin argument below 2/3.
    if (distance <= halfDiagonal * 1.5f) return;
    // This is the angular radius of the box's bounding sphere seen from the planet's centre. Half
    // diagonal 1 at distance 8 gives about 0.125 radians, so a slope of 2 widens the range by 0.25
    // each way.
    const float angle = std::asin(halfDiagonal / distance);
    const float r = SurfaceRadius(centre);
    lo = std::max(minRadius_, r - slope_ * angle);
    hi = std::min(maxRadius_, r + slope_ * angle);
}

// The direction need not be normalised, since dividing by its largest component projects it onto
// the cube. A zero vector has no direction and gets the mean radius.
float WorldGenerator::SurfaceRadius(glm::vec3 d) const {
    const glm::vec3 a = glm::abs(d);
    const int axis = (a.x >= a.y && a.x >= a.z) ? 0 : (a.y >= a.z ? 1 : 2);
    if (a[axis] <= 0.0f) return def_.radius;
    const int face = axis * 2 + (d[axis] > 0.0f ? 1 : 0);
    const float inv = 1.0f / a[axis];
    const float half = 0.5f * static_cast<float>(texels_);
    const float fu =
        std::clamp((d[kFaceAxes[axis][0]] * inv + 1.0f) * half, 0.0f, static_cast<float>(texels_));
    const float fv =
        std::clamp((d[kFaceAxes[axis][1]] * inv + 1.0f) * half, 0.0f, static_cast<float>(texels_));
    // The far border belongs to the last cell: with 64 texels, fu = 64 gives i = 63 and tu = 1, so
    // row[1] and row[n + 1] stay on this face.
    const int i = std::min(static_cast<int>(fu), texels_ - 1);
    const int j = std::min(static_cast<int>(fv), texels_ - 1);
    const float tu = fu - static_cast<float>(i);
    const float tv = fv - static_cast<float>(j);
    const int n = texels_ + 1;
    const float* row = relief_.data() + (face * n + j) * n + i;
    const float r0 = row[0] + (row[1] - row[0]) * tu;
    const float r1 = row[n] + (row[n + 1] - row[n]) * tu;
    return r0 + (r1 - r0) * tv;
}

// Compares the box's nearest and farthest distances from the centre with the radii it can meet. A
// box that is not clearly on one side by the margin is Mixed.
DensityRegion WorldGenerator::Classify(glm::vec3 boxMin, glm::vec3 boxMax, float margin) const {
    const glm::vec3 nearest = glm::clamp(glm::vec3(0.0f), boxMin, boxMax);
    const glm::vec3 farthest = glm::max(glm::abs(boxMin), glm::abs(boxMax));
    float lo = 0;
    float hi = 0;
    RadiusRange(boxMin, boxMax, lo, hi);
    if (glm::length(farthest) < lo - margin) return DensityRegion::Rock;
    if (glm::length(nearest) > hi + margin) return DensityRegion::Air;
    return DensityRegion::Mixed;
}

void WorldGenerator::SampleBlock(glm::vec3 first, float step, int n, float* out) const {
    // Outside the relief's shell the distance to the nearest possible surface is enough.
    float lo = 0;
    float hi = 0;
    RadiusRange(first, first + glm::vec3(static_cast<float>(n - 1) * step), lo, hi);
    // Beyond four steps from the range the map is not read. With lo = 7.8 and step 0.1, a point at
    // radius 7 gets -0.8, measured from lo, which does not overstate its depth.
    const float shellIn = lo - 4.0f * step;
    const float shellOut = hi + 4.0f * step;
    for (int z = 0; z < n; ++z) {
        for (int y = 0; y < n; ++y) {
            const float py = first.y + static_cast<float>(y) * step;
            const float pz = first.z + static_cast<float>(z) * step;
            for (int x = 0; x < n; ++x) {
                const glm::vec3 p(first.x + static_cast<float>(x) * step, py, pz);
                const float r = std::sqrt(glm::dot(p, p));
                float d;
                if (r < shellIn) {
                    d = r - lo;
                } else if (r > shellOut) {
                    d = r - hi;
                } else {
                    d = r - SurfaceRadius(p);
                }
                *out++ = d;
            }
        }
    }
}

// The lock covers only the list. The shared pointer keeps the chosen snapshot alive while it is
// copied into the volume after the lock is released.
void WorldGenerator::Generate(VoxelVolume& volume) const {
    std::shared_ptr<const VoxelSnapshot> kept;
    {
        const std::lock_guard lock(snapshots_->mutex);
        for (const auto& s : snapshots_->kept) {
            if (s->grid.ChunksPerAxis() == volume.ChunksPerAxis() && s->voxelSize == volume.VoxelSize() &&
                s->boundRadius == volume.BoundRadius()) {
                kept = s;
            }
        }
    }
    // A refused restore falls through to a cold fill. Its snapshot is appended, and as the search
    // above runs to the end, the newest match wins next time.
    if (kept && volume.RestoreSnapshot(*kept)) return;
    GenerateCold(volume);
    std::shared_ptr<const VoxelSnapshot> taken = volume.TakeSnapshot();
    const std::lock_guard lock(snapshots_->mutex);
    snapshots_->kept.push_back(std::move(taken));
}

void WorldGenerator::GenerateCold(VoxelVolume& volume) const {
    volume.Fill(*this);
}

void ResetAndGenerate(VoxelVolume& volume, const WorldGenerator& generator) {
    // Reset has to come first, or it would act on the planet just generated.
    volume.Reset();
    generator.Generate(volume);
}

}  // namespace velmora
