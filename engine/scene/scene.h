#pragma once
// Scene-side rendering: the components scene code uses (cameras, lights, mesh, line and trail
// renderers, particle effects, screen images and texts, texts in the world, sound sources, bodies
// and colliders), the visual assets, and the scene renderer that draws them through engine/render.
#include "engine/scene/audio_source.h"
#include "engine/scene/camera.h"
#include "engine/scene/line_renderer.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/paint_components.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/physics_components.h"
#include "engine/scene/render_registry.h"
#include "engine/scene/scene_renderer.h"
#include "engine/scene/screen_overlay.h"
#include "engine/scene/voxel_world.h"
#include "engine/scene/world_text.h"

namespace velmora {
class ComponentRegistry;
void RegisterSceneComponents(ComponentRegistry& registry);
}  // namespace velmora
