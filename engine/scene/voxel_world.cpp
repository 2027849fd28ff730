#include "engine/scene/voxel_world.h"

#include "engine/core/world.h"
#include "engine/scene/physics_components.h"
#include "engine/scene/render_registry.h"
#include "engine/scene/scene_renderer.h"

namespace velmora {

VoxelVolumeGenerator::VoxelVolumeGenerator(const VoxelVolumeGenerator& o)
    : Behaviour(o),
      seed(o.seed),
      planetRadius(o.planetRadius),
      reliefAmplitude(o.reliefAmplitude),
      voxelSize(o.voxelSize) {}

void VoxelVolumeGenerator::Ensure() {
    if (volume_) return;
    VoxelVolumeDef vd;
    vd.voxelSize = voxelSize;
    volume_ = std::make_unique<VoxelVolume>(vd);
    WorldGeneratorDef gd;
    gd.seed = static_cast<std::uint32_t>(seed);
    gd.radius = planetRadius;
    gd.reliefAmplitude = reliefAmplitude;
    generator_ = std::make_unique<WorldGenerator>(gd);
    volume_->SetTransform(transform()->localToWorldMatrix());
    generator_->Generate(*volume_);
    volume_->RebuildNow();
}

VoxelVolume& VoxelVolumeGenerator::volume() {
    Ensure();
    return *volume_;
}

const WorldGenerator& VoxelVolumeGenerator::worldGenerator() {
    Ensure();
    return *generator_;
}

bool VoxelVolumeGenerator::ModifySphere(Vector3 c, Quaternion r, float radius, int treeDepth, int value,
                                        int mode, int dimension) {
    Ensure();
    // Carves are in world space: the volume must be where its object is right now.
    volume_->SetTransform(transform()->localToWorldMatrix());
    return volume_->ModifySphere(c, r, radius, treeDepth, value, mode, dimension);
}

void VoxelVolumeGenerator::ClearRestrictions() {
    volume().ClearRestrictions();
}
void VoxelVolumeGenerator::ClearMeshes() {
    volume().ClearMeshes();
}
void VoxelVolumeGenerator::ResetVoxelData() {
    volume().ResetVoxelData();
}
void VoxelVolumeGenerator::Generate() {
    worldGenerator().Generate(volume());
}

void VoxelVolumeGenerator::SyncAndRebuild() {
    if (!volume_) return;
    volume_->SetTransform(transform()->localToWorldMatrix());
    // Also swaps in hulls handed over whole (a reset restored from the generator's snapshot).
    volume_->RebuildNow();
}

namespace {
// The planet collider asks the volume itself, so a body meets a crater's floor right after the carve.
class VoxelPlanetShape final : public PlanetShape {
  public:
    VoxelPlanetShape(VoxelVolume* volume, const Transform* placement)
        : volume_(volume), placement_(placement) {}
    std::optional<PlanetRayHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const override {
        Sync();
        auto hit = volume_->Raycast(origin, direction, maxDistance);
        if (!hit) return std::nullopt;
        return PlanetRayHit{hit->point, hit->normal, hit->distance};
    }
    bool SphereOverlapsSolid(Vector3 centre, float radius) const override {
        Sync();
        return volume_->SphereOverlapsSolid(centre, radius);
    }
    float SignedDistance(Vector3 point) const override {
        Sync();
        return volume_->SignedDistance(point);
    }
    float DistanceLimit() const override { return volume_->DistanceBand(); }
    // The volume is centred on its own origin.
    Vector3 Centre() const override { return placement_->position(); }

  private:
    // Queries answer where the planet is now, even when it moved earlier in this frame.
    void Sync() const {
        Matrix4 m = placement_->localToWorldMatrix();
        if (m != volume_->Transform()) volume_->SetTransform(m);
    }
    VoxelVolume* volume_;
    const Transform* placement_;
};
}  // namespace

void VoxelVolumeGenerator::AttachColliders() {
    auto shape = std::make_shared<VoxelPlanetShape>(volume_.get(), transform());
    for (PlanetCollider* c : gameObject()->GetComponentsInChildren<PlanetCollider>(true)) c->SetShape(shape);
}

void VoxelVolumeGenerator::Awake() {
    Ensure();
    AttachColliders();
}
void VoxelVolumeGenerator::OnEnable() {
    RenderRegistry::Of(*world()).volumes.Add(this);
}
void VoxelVolumeGenerator::OnDisable() {
    RenderRegistry::Of(*world()).volumes.Remove(this);
}

VoxelVolumeGenerator* MarchingCubesHullGenerator::generator() const {
    return gameObject() ? gameObject()->GetComponentInParent<VoxelVolumeGenerator>() : nullptr;
}

void MarchingCubesHullGenerator::OnEnable() {
    RenderRegistry::Of(*world()).drawables.Add(this);
}
void MarchingCubesHullGenerator::OnDisable() {
    RenderRegistry::Of(*world()).drawables.Remove(this);
}

void MarchingCubesHullGenerator::SubmitTo(SceneRenderer& renderer) {
    VoxelVolumeGenerator* gen = generator();
    if (!gen || !voxelMaterial) return;
    VoxelVolume& vol = gen->volume();
    // Bring the chunk meshes up to date: only chunks whose hull version changed are converted. The
    // volume walks its chunks in index order, so `drawn` comes out sorted, as `drawn_` was.
    std::vector<int>& drawn = drawnNext_;
    drawn.clear();
    vol.ForEachMesh([&](const ChunkMesh& cm) {
        const auto at = static_cast<std::size_t>(cm.chunkIndex);
        if (at >= chunks_.size()) chunks_.resize(at + 1);
        auto& mesh = chunks_[at];
        if (!mesh) mesh = std::make_shared<Mesh>();
        if (mesh->version != cm.version) {
            mesh->data.positions = cm.positions;
            mesh->data.normals = cm.normals;
            mesh->data.indices = cm.indices;
            mesh->version = cm.version;
        }
        drawn.push_back(cm.chunkIndex);
    });
    // Chunks that lost their hull since the last frame give their meshes back.
    auto next = drawn.begin();
    for (int index : drawn_) {
        while (next != drawn.end() && *next < index) ++next;
        if (next != drawn.end() && *next == index) continue;
        auto& mesh = chunks_[static_cast<std::size_t>(index)];
        if (mesh && mesh->render.id) renderer.renderer().DestroyMesh(mesh->render.id);
        mesh.reset();
    }
    drawn_.swap(drawnNext_);
    MaterialId mat = renderer.Upload(*voxelMaterial.asset);
    if (!mat) return;
    Matrix4 m = vol.Transform();
    for (int index : drawn_) {
        MeshId mid = renderer.Upload(*chunks_[static_cast<std::size_t>(index)]);
        if (!mid) continue;
        DrawItem item;
        item.mesh = mid;
        item.material = mat;
        item.world = m;
        renderer.renderer().Submit(item);
    }
}

void InstallVoxelWorld(World& world) {
    world.AddSystem(FramePhase::Hulls, [&world] {
        auto items = RenderRegistry::Of(world).volumes.items;
        for (VoxelVolumeGenerator* v : items) v->SyncAndRebuild();
    });
}

}  // namespace velmora
