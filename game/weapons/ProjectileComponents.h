#pragma once
// The projectile weapons (rockets, the missile steering, the electric bomb, the rocks) and the
// effects they leave behind, registered under the names their templates use.
namespace velmora {

class ComponentRegistry;
class World;

void RegisterProjectileComponents(ComponentRegistry& registry);

// Plays one of the game's sounds through the world's audio manager; silent before the game manager
// exists.
void PlayProjectileSound(World& world, const char* sound, bool ignoreDuplicate = false);

}  // namespace velmora
