#pragma once
// Registers the user interface's behaviours (base screen, text notice, animation-event receiver).

namespace velmora {

class ComponentRegistry;
void RegisterGameUIComponents(ComponentRegistry& registry);

}  // namespace velmora
