#include "engine/assets/component_registry.h"
#include "engine/scene/scene.h"

namespace velmora {

void RegisterSceneComponents(ComponentRegistry& r) { r.Register<Camera>(); }

}  // namespace velmora
