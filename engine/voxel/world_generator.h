#pragma once
// Builds a planet afresh: a solid ball with gentle, seeded relief. The same seed always gives the
// same planet. The relief is baked once into a small cube map of radii, so filling a volume costs a
// lookup per voxel near the surface and nothing for deep rock or open space.
//
// Resets. The first generation into a volume of a given size keeps a snapshot of the field and its
// hull (about as much memory as the volume itself); every later one, on any volume of that size, is a
// copy of it, which is what makes restarting a level cheap. Copies of a generator share its snapshots.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/voxel/density_source.h"

namespace velmora {

class VoxelVolume;

struct WorldGeneratorDef {
    std::uint32_t seed = 1;
    float radius = 8.0f;           // mean surface radius, volume-local units
    float reliefAmplitude = 0.3f;  // hills and valleys stay within this much of the mean radius
    float reliefFrequency = 1.6f;  // noise cycles across the unit sphere of directions
    int reliefOctaves = 3;
    int reliefResolution = 64;  // relief-map texels along one cube-face edge
};

class WorldGenerator final : public DensitySource {
  public:
    explicit WorldGenerator(const WorldGeneratorDef& def = {});

    // Replaces the volume's field by this planet (centred on the volume's centre). The hull of the
    // fresh planet is built here, and published at the volume's next SwapFinished.
    void Generate(VoxelVolume& volume) const;
    // Generates without the snapshot, from the relief itself.
    void GenerateCold(VoxelVolume& volume) const;
    [[nodiscard]] float SurfaceRadius(glm::vec3 direction) const;
    [[nodiscard]] float MinRadius() const { return minRadius_; }
    [[nodiscard]] float MaxRadius() const { return maxRadius_; }
    [[nodiscard]] const WorldGeneratorDef& Def() const { return def_; }

    [[nodiscard]] DensityRegion Classify(glm::vec3 boxMin, glm::vec3 boxMax, float margin) const override;
    void SampleBlock(glm::vec3 first, float step, int n, float* out) const override;

  private:
    // The surface radii a box can meet, from the radius towards its centre and how fast the relief
    // can change with direction.
    void RadiusRange(glm::vec3 boxMin, glm::vec3 boxMax, float& lo, float& hi) const;

    struct Snapshots;

    WorldGeneratorDef def_;
    std::shared_ptr<Snapshots> snapshots_;
    float slope_ = 0;  // largest change of radius per radian of direction
    int texels_;
    std::vector<float> relief_;  // six faces of (texels + 1)^2 radii
    float minRadius_ = 0;
    float maxRadius_ = 0;
};

// The planet's reset: clear restrictions, clear the generated meshes, reset the voxel data; then the
// world generator generates the planet afresh. The hull is rebuilt at the volume's next rebuild.
void ResetAndGenerate(VoxelVolume& volume, const WorldGenerator& generator);

}  // namespace velmora
