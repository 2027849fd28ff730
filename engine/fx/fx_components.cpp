/*
 * Adds the LightningBolt component type to the registry it is given.
 */
#include "engine/assets/component_registry.h"
#include "engine/fx/fx.h"

namespace velmora {

void RegisterFxComponents(ComponentRegistry& r) {
    r.Register<LightningBolt>();
}

}  // namespace velmora
