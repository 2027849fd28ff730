/*
 * Both calls find the event through one helper, which gives null while the game manager or its
 * gameEvents is missing; joining or leaving then does nothing.
 */
#include "game/weapons/SwitchPlanetEvent.h"

#include "game/shell/GameMgr.h"

namespace velmora {

namespace {
GameEvents::Event* SwitchPlanet(World& world) {
    GameMgr* mgr = world.Service<GameMgr>();
    return mgr && mgr->gameEvents ? &mgr->gameEvents->onSwitchPlanet : nullptr;
}
}  // namespace

void SubscribeSwitchPlanet(World& world, GameEvents::OnEventNoPara callback) {
    if (GameEvents::Event* e = SwitchPlanet(world)) *e += std::move(callback);
}

void UnsubscribeSwitchPlanet(World& world, const GameEvents::OnEventNoPara& callback) {
    if (GameEvents::Event* e = SwitchPlanet(world)) *e -= callback;
}

}  // namespace velmora
