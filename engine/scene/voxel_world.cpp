/*
 * Joins a voxel planet to the scene's physics and drawing. VoxelVolumeGenerator builds the volume
 * on first need and gives the planet colliders a shape that queries that same volume, so carving
 * and collision share one set of data. MarchingCubesHullGenerator finds the generator on its
 * object or above and submits the volume's mesh groups, leaving out those hidden behind painted
 * skins. Carves, collider queries and the per-frame rebuild each bring the volume to its object's
 * current transform before using it.
 */
#include "engine/scene/voxel_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/paint_components.h"
#include "engine/scene/physics_components.h"
#include "engine/scene/render_registry.h"
#include "engine/scene/scene_renderer.h"

namespace velmora {

// Copies the settings only. The volume and its generator are not carried over, so a copy builds
// its own planet from the same seed and shares no carves with the original.
VoxelVolumeGenerator::VoxelVolumeGenerator(const VoxelVolumeGenerator& o)
    : Behaviour(o),
      seed(o.seed),
      planetRadius(o.planetRadius),
      reliefAmplitude(o.reliefAmplitude),
      voxelSize(o.voxelSize) {}

void VoxelVolumeGenerator::Ensure() {
    // While a volume exists this returns at once, so a seed or radius changed later does not reach
    // it.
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
    // Rebuilt here instead of waiting for the frame's hull step, so the first caller gets a volume
    // that has already been through a rebuild.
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
    // Does not go through Ensure, so a volume nobody has needed yet is not built by the frame
    // step.
    if (!volume_) return;
    volume_->SetTransform(transform()->localToWorldMatrix());
    // Also swaps in hulls handed over whole (a reset restored from the generator's snapshot).
    volume_->RebuildNow();
}

namespace {
// The planet collider asks the volume itself, so a body meets a crater's floor right after the carve.
class VoxelPlanetShape final : public PlanetShape {
  public:
    // Both pointers are borrowed: the volume and the transform must outlive every collider query
    // made through this shape.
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
        // The volume is moved only when the matrices differ, so queries against a planet at rest
        // cost a comparison. This changes the volume from within const queries.
        if (m != volume_->Transform()) volume_->SetTransform(m);
    }
    VoxelVolume* volume_;
    const Transform* placement_;
};
}  // namespace

void VoxelVolumeGenerator::AttachColliders() {
    // All the colliders found share this one shape. It takes the volume pointer as it stands, so
    // Ensure has to run first, as it does in Awake.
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

// Caches one radius per mesh and recomputes it only when the mesh's version changes. Entries hold
// weak references, so the cache keeps no mesh alive; expired ones are cleared out when a new mesh
// is added. The mesh must not be null.
float InscribedRadii::Of(const std::shared_ptr<Mesh>& mesh) {
    for (Entry& e : entries_)
        if (e.mesh.lock() == mesh) {
            if (e.version != mesh->version) {
                e.version = mesh->version;
                e.radius = InscribedRadius(mesh->data.positions, mesh->data.indices);
            }
            return e.radius;
        }
    std::erase_if(entries_, [](const Entry& e) { return e.mesh.expired(); });
    entries_.push_back({mesh, mesh->version, InscribedRadius(mesh->data.positions, mesh->data.indices)});
    return entries_.back().radius;
}

namespace {

// The shown opaque skins that may hide hull: painted spheres drawn with one opaque material that
// reads their painted texture (cut away below its cutoff) or ignores its alpha altogether.
std::vector<SkinCover> Covers(World& world, SceneRenderer& renderer, InscribedRadii& radii) {
    std::vector<SkinCover> out;
    for (PaintableSurface* p : RenderRegistry::Of(world).paintables.items) {
        if (!p->isActiveAndEnabled() || !p->texture()) continue;
        auto* r = p->GetComponent<MeshRenderer>();
        if (!r || !r->isActiveAndEnabled() || !renderer.Shows(*r) || r->drawMaterials().size() != 1) continue;
        const std::shared_ptr<Mesh> mesh = r->ResolvedMesh();
        const Material& material = *r->drawMaterials()[0];
        // Uploading first supplies the id and brings the renderer's copy of the properties up to
        // date, so the queue, shader and cutoff read below are the current ones.
        const MaterialData* data = renderer.renderer().GetMaterial(renderer.Upload(material));
        if (!mesh || !data || QueueOf(*data) != RenderQueue::Opaque) continue;
        SkinCover c;
        if (data->shader == "Planet/Surface") {
            const std::shared_ptr<Texture> main = material.GetTexture("_MainTex");
            if (!main || main->paintable.get() != p->texture()) continue;
            // The cutoff is scaled to byte steps: 0.5 gives 127.5, which rounds up to 128 and
            // yields openBelow 129. Cutoffs of 254 steps or more are left out, so the result is at
            // most 255 and fits the byte.
            const float cut = FloatOf(*data, "_Cutoff") * 255.0f;
            if (cut >= 254.0f) continue;
            // One step more than the cutoff, for the rounding of the filtered alpha.
            c.openBelow = cut > 0.0f ? static_cast<std::uint8_t>(std::ceil(cut) + 1.0f) : 0;
        } else if (data->shader != "Standard" && data->shader != "Unlit") {
            continue;
        }
        const PaintTarget target = p->Target();
        c.skinToWorld = target.localToWorld;
        c.radius = target.radius;
        // Flat faces dip inside the sphere their corners lie on, so the smaller radius is used to
        // avoid counting on cover where the mesh does not reach.
        c.innerRadius = std::min(target.radius, radii.Of(mesh));
        c.texture = p->texture();
        out.push_back(c);
    }
    return out;
}

}  // namespace

void MarchingCubesHullGenerator::SubmitTo(SceneRenderer& renderer) {
    VoxelVolumeGenerator* gen = generator();
    if (!gen || !voxelMaterial) return;
    VoxelVolume& vol = gen->volume();
    const bool rasterised = !renderer.renderer().IsNull();
    // Passed to meshes_ so that a mesh it drops also gives up its renderer copy; one that was
    // never uploaded has no id to destroy.
    auto release = [&](Mesh& mesh) {
        if (mesh.render.id) renderer.renderer().DestroyMesh(mesh.render.id);
    };
    const bool simplified = rasterised && simplify;
    // Simplified and plain meshes are not mixed: a switch between them clears the whole set before
    // Sync fills it again.
    if (simplified != simplified_) meshes_.Clear(release);
    simplified_ = simplified;
    meshes_.Sync(vol, simplified, release);
    MaterialId mat = renderer.Upload(*voxelMaterial.asset);
    if (!mat) return;
    Matrix4 m = vol.Transform();
    // The skins and camera are gathered once per submission, before the first Hides call that
    // relies on them. Without a rasterising renderer the test is skipped and every group counts as
    // drawn.
    if (rasterised && cullHidden)
        cover_.Begin(Covers(*world(), renderer, skinRadii_), renderer.FrameCamera());
    drawnGroups_ = hiddenGroups_ = 0;
    for (int index : meshes_.Drawn()) {
        const Mesh& mesh = meshes_.At(index);
        // Tested before the upload, so a changed group that stays hidden is not sent to the
        // renderer until it is seen.
        if (rasterised && cullHidden &&
            cover_.Hides(mesh.data.positions, meshes_.Min(index), meshes_.Max(index), m)) {
            ++hiddenGroups_;
            continue;
        }
        ++drawnGroups_;
        MeshId mid = renderer.Upload(mesh);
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
        // Walks a copy of the list, so a volume shown or hidden during a rebuild cannot upset the
        // loop.
        auto items = RenderRegistry::Of(world).volumes.items;
        for (VoxelVolumeGenerator* v : items) v->SyncAndRebuild();
    });
}

}  // namespace velmora
