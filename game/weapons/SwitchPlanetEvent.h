#pragma once
// Weapons, bullets and effects live only as long as the planet they were used on: each one listens
// to the game's planet-switch event exactly while its object is shown, and goes back to the pool
// when the event is raised (the player goes home, resets or switches the planet, or it explodes).
#include "game/shell/GameEvents.h"

namespace velmora {

// Joins or leaves the running game's planet-switch event; nothing happens before the game manager
// exists or after it is gone.
void SubscribeSwitchPlanet(GameEvents::OnEventNoPara callback);
void UnsubscribeSwitchPlanet(const GameEvents::OnEventNoPara& callback);

}  // namespace velmora
