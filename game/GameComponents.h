#pragma once
// Registers every behaviour of the game under the name templates and scenes use.
namespace velmora {
class ComponentRegistry;
void RegisterGameComponents(ComponentRegistry& registry);
}  // namespace velmora
