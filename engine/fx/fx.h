#pragma once
// Effects drawn by code: the lightning bolt.
#include "engine/fx/lightning_bolt.h"

namespace velmora {
class ComponentRegistry;
// Lets templates and scenes name the effect components.
void RegisterFxComponents(ComponentRegistry& registry);
}  // namespace velmora
