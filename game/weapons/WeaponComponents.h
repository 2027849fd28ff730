#pragma once
// Registers the weapon and effect behaviours under the names templates use.
namespace velmora {
class ComponentRegistry;
void RegisterWeaponComponents(ComponentRegistry& registry);
}  // namespace velmora
