#pragma once
// Rigging: the bone-chain rig (a chain of links that trails its leader while the rig is on).
#include "engine/rig/bone_chain_rig.h"

namespace velmora {
class ComponentRegistry;
// Lets templates name the rig components.
void RegisterRigComponents(ComponentRegistry& registry);
}  // namespace velmora
