#pragma once
// The destructible planet in the scene: a voxel volume placed by its object's transform, with a
// world generator, and the marching-cubes hull drawn with a settable voxel material. The hull
// generator sits under the volume generator's object, so hiding "WorldGenerator_Planet" hides the
// hull, its drawing and (with it) its collision.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/drawable.h"
#include "engine/scene/hull_cover.h"
#include "engine/scene/hull_render_meshes.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/voxel/voxel.h"

namespace velmora {

class VoxelVolumeGenerator : public Behaviour {
    VELMORA_COMPONENT(VoxelVolumeGenerator, Behaviour)
  public:
    int seed = 7;
    float planetRadius = 7.8f;  // with its relief the hull stays just inside the painted surface (8.27)
    float reliefAmplitude = 0.3f;
    float voxelSize = 0.1f;
    static void Fields(FieldList<VoxelVolumeGenerator>& f) {
        f.Add("seed", &VoxelVolumeGenerator::seed)
            .Add("planetRadius", &VoxelVolumeGenerator::planetRadius, FieldRange{0.5, 12})
            .Add("reliefAmplitude", &VoxelVolumeGenerator::reliefAmplitude, FieldRange{0, 3})
            .Add("voxelSize", &VoxelVolumeGenerator::voxelSize, FieldRange{0.05, 1});
    }
    VoxelVolumeGenerator() = default;
    VoxelVolumeGenerator(const VoxelVolumeGenerator& o);

    [[nodiscard]] VoxelVolume& volume();
    [[nodiscard]] const WorldGenerator& worldGenerator();
    // Rewrites a sphere of voxels around a world point (see VoxelVolume::ModifySphere).
    bool ModifySphere(Vector3 worldCentre, Quaternion rotation, float radius, int treeDepth, int value,
                      int mode, int dimension);
    void ClearRestrictions();
    void ClearMeshes();
    void ResetVoxelData();
    // The world generator builds the planet afresh.
    void Generate();
    // Follows the object's transform and rebuilds the hull chunks changed this frame (the frame's
    // hull step; also callable directly).
    void SyncAndRebuild();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Ensure();
    void AttachColliders();
    std::unique_ptr<VoxelVolume> volume_;
    std::unique_ptr<WorldGenerator> generator_;
};

// The inscribed radius of each skin mesh the hull's cover has met, worked out again only when the
// mesh changes.
class InscribedRadii {
  public:
    [[nodiscard]] float Of(const std::shared_ptr<Mesh>& mesh);

  private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        float radius = 0;
    };
    std::vector<Entry> entries_;
};

// Draws the hull in groups of chunks, simplified (hull_render_meshes.h), leaving out the groups an
// opaque painted skin hides (hull_cover.h). Both only change what a rasteriser is given: frames come
// out the same, to within the simplification's fraction of a pixel.
class MarchingCubesHullGenerator : public Behaviour, public Drawable {
    VELMORA_COMPONENT(MarchingCubesHullGenerator, Behaviour)
  public:
    AssetRef<Material> voxelMaterial;
    // On by default; off draws every group, and the full meshes, for comparisons.
    bool cullHidden = true;
    bool simplify = true;
    static void Fields(FieldList<MarchingCubesHullGenerator>& f) {
        f.Add("voxelMaterial", &MarchingCubesHullGenerator::voxelMaterial);
    }
    MarchingCubesHullGenerator() = default;
    MarchingCubesHullGenerator(const MarchingCubesHullGenerator& o)
        : Behaviour(o), voxelMaterial(o.voxelMaterial), cullHidden(o.cullHidden), simplify(o.simplify) {}

    void SetVoxelMaterial(std::shared_ptr<Material> m) { voxelMaterial.asset = std::move(m); }
    [[nodiscard]] Material* GetVoxelMaterial() const { return voxelMaterial.Get(); }
    [[nodiscard]] VoxelVolumeGenerator* generator() const;

    void OnEnable() override;
    void OnDisable() override;
    void SubmitTo(SceneRenderer& renderer) override;

    [[nodiscard]] const HullRenderMeshes& renderMeshes() const { return meshes_; }
    // Groups submitted and left out as hidden in the last frame drawn.
    [[nodiscard]] int drawnGroups() const { return drawnGroups_; }
    [[nodiscard]] int hiddenGroups() const { return hiddenGroups_; }

  private:
    HullRenderMeshes meshes_;
    HullCover cover_;
    InscribedRadii skinRadii_;
    bool simplified_ = false;  // how the group meshes were last made
    int drawnGroups_ = 0;
    int hiddenGroups_ = 0;
};

// The hull step of the frame: every shown volume follows its transform and swaps in its rebuilt chunks.
void InstallVoxelWorld(World& world);

}  // namespace velmora
