/*
 * Adds the bone-chain rig's type to the registry passed in.
 */
#include "engine/assets/component_registry.h"
#include "engine/rig/rig.h"

namespace velmora {

void RegisterRigComponents(ComponentRegistry& r) {
    r.Register<BoneChainRig>();
}

}  // namespace velmora
