#pragma once
// The projectile weapons (rockets, the missile steering, the electric bomb, the rocks) and the
// effects they leave behind, registered under the names their templates use.
namespace velmora {

class ComponentRegistry;

void RegisterProjectileComponents(ComponentRegistry& registry);

// Plays one of the game's sounds through its audio manager; silent before the game manager exists.
void PlayProjectileSound(const char* sound, bool ignoreDuplicate = false);

}  // namespace velmora
