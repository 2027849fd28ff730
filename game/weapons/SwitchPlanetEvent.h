#pragma once
// Weapons, bullets and effects live only as long as the planet they were used on: each one listens
// to the game's planet-switch event exactly while its object is shown, and goes back to the pool
// when the event is raised (the player goes home, resets or switches the planet, or it explodes).
#include "game/shell/GameEvents.h"

namespace velmora {

class World;

// Joins or leaves the planet-switch event of the world's game manager; nothing happens before the
// game manager exists or after it is gone.
void SubscribeSwitchPlanet(World& world, GameEvents::OnEventNoPara callback);
void UnsubscribeSwitchPlanet(World& world, const GameEvents::OnEventNoPara& callback);

}  // namespace velmora
