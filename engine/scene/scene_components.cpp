/*
 * Registers the scene and physics component types with a ComponentRegistry in two separate
 * functions; neither calls the other, so a caller that needs both sets must call both.
 */
#include "engine/assets/component_registry.h"
#include "engine/scene/audio_source.h"
#include "engine/scene/line_renderer.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/paint_components.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/physics_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen_overlay.h"
#include "engine/scene/voxel_world.h"
#include "engine/scene/world_text.h"

namespace velmora {

void RegisterSceneComponents(ComponentRegistry& r) {
    r.Register<Camera>();
    r.Register<Light>();
    r.Register<MeshRenderer>();
    r.Register<LineRenderer>();
    r.Register<TrailRenderer>();
    r.Register<ParticleSystem>();
    r.Register<ScreenImage>();
    r.Register<ScreenText>();
    r.Register<WorldText>();
    r.Register<SceneLighting>();
    r.Register<VoxelVolumeGenerator>();
    r.Register<MarchingCubesHullGenerator>();
    r.Register<PaintableSurface>();
    r.Register<SpherePainterComponent>();
    r.Register<DecalPainterComponent>();
    r.Register<AudioSource>();
}

// Register takes one concrete type at a time, so a new kind of collider needs its own line here;
// registering Collider's other subclasses does not cover it.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<SphereCollider>();
    registry.Register<BoxCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<PlanetCollider>();
}

}  // namespace velmora
