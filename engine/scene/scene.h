#pragma once
// Scene-side pieces of rendering: cameras, materials, textures and sprites as data.
#include "engine/scene/camera.h"
#include "engine/scene/material.h"

namespace velmora {
class ComponentRegistry;
void RegisterSceneComponents(ComponentRegistry& registry);
}  // namespace velmora
