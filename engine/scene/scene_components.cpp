#include "engine/assets/component_registry.h"
#include "engine/scene/line_renderer.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen_overlay.h"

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
    r.Register<SceneLighting>();
}

}  // namespace velmora
