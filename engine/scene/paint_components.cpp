/*
 * Gives a surface its own paintable pixels and lets painters mark the surfaces that are on show.
 * Awake loads the pixels, wraps them in a texture and puts that on the renderer's material;
 * enabling and disabling add the surface to the world's registry and take it out. A painter's hit
 * walks that registry, builds a target for each shown surface and hands them all to the painter in
 * one call.
 */
#include "engine/scene/paint_components.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/scene/clear_triangles.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/render_registry.h"

namespace velmora {

void PaintableSurface::Awake() {
    if (sourceTexture && !sourceTexture->file.empty()) {
        try {
            paintable_ = std::make_shared<PaintableTexture>(PaintableTexture::Load(sourceTexture->file));
        } catch (const std::exception& e) {
            world()->log().Write(e.what());
        }
    }
    // With no source file, or one that failed to load, the surface gets 4 x 2 opaque white pixels
    // (32 bytes of 255), so texture() is non-null once Awake has run.
    if (!paintable_)
        paintable_ = std::make_shared<PaintableTexture>(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255));
    texture_ = std::make_shared<Texture>();
    texture_->path = sourceTexture ? sourceTexture->path : "";
    texture_->width = paintable_->Width();
    texture_->height = paintable_->Height();
    texture_->paintable = paintable_;
    auto* r = GetComponent<MeshRenderer>();
    if (!r) return;
    // material() returns this renderer's own copy, so the painted texture does not reach other
    // renderers that share the asset.
    r->material()->SetTexture("_MainTex", texture_);
    // Blended, the clear parts of the surface draw nothing: leave their triangles out.
    if (r->material()->transparent)
        if (const std::shared_ptr<Mesh> mesh = r->ResolvedMesh())
            if (auto kept = WithoutClearTriangles(mesh->data, *paintable_)) {
                // The resolved mesh may be a primitive shared by every renderer naming it, so the
                // reduced geometry goes into a new mesh. Which triangles stay is settled here,
                // from the pixels as loaded.
                auto own = std::make_shared<Mesh>();
                own->data = std::move(*kept);
                r->SetMesh(std::move(own));
            }
}

void PaintableSurface::Clear() {
    if (paintable_) paintable_->Clear();
}

// The target holds a raw pointer to pixels this surface owns, so it must not outlive the surface.
// In the matrix product meshTurn applies first, then the object's transform.
PaintTarget PaintableSurface::Target() const {
    PaintTarget t;
    t.texture = paintable_.get();
    t.localToWorld = transform()->localToWorldMatrix() * glm::mat4_cast(Euler(meshTurn));
    t.radius = radius;
    return t;
}

void PaintableSurface::OnEnable() {
    RenderRegistry::Of(*world()).paintables.Add(this);
}
void PaintableSurface::OnDisable() {
    RenderRegistry::Of(*world()).paintables.Remove(this);
}

namespace {
std::vector<PaintTarget> ShownTargets(World& world) {
    std::vector<PaintTarget> out;
    for (PaintableSurface* p : RenderRegistry::Of(world).paintables.items)
        if (p->isActiveAndEnabled() && p->texture()) out.push_back(p->Target());
    return out;
}

// Both painters take the component's radius and hardness at every hit, then mark every shown surface.
template <class P>
int HitShownSurfaces(World& world, P& painter, PainterComponent& owner, bool preview, int priority,
                     float pressure, int seed, Vector3 position, Quaternion rotation) {
    painter.radius = owner.radius;
    painter.hardness = owner.hardness;
    // Targets are gathered anew for each hit, so they carry the surfaces' current transforms.
    auto targets = ShownTargets(world);
    int n = painter.HandleHitPoint(preview, priority, pressure, seed, position, rotation, targets);
    // Counts hits, not surfaces: one hit that paints three surfaces returns 3 but adds 1. Previews
    // are not counted.
    if (n > 0 && !preview) ++owner.marks;
    return n;
}

}  // namespace

int SpherePainterComponent::handleHitPoint(bool preview, int priority, float pressure, int seed,
                                           Vector3 position, Quaternion rotation) {
    return HitShownSurfaces(*world(), painter_, *this, preview, priority, pressure, seed, position, rotation);
}

int DecalPainterComponent::handleHitPoint(bool preview, int priority, float pressure, int seed,
                                          Vector3 position, Quaternion rotation) {
    return HitShownSurfaces(*world(), painter_, *this, preview, priority, pressure, seed, position, rotation);
}

}  // namespace velmora
