#include "game/weapons/SwitchPlanetEvent.h"

#include "game/shell/GameMgr.h"

namespace velmora {

namespace {
GameEvents::Event* SwitchPlanet() {
    GameMgr* mgr = GameMgr::instance;
    return mgr && mgr->gameEvents ? &mgr->gameEvents->onSwitchPlanet : nullptr;
}
}  // namespace

void SubscribeSwitchPlanet(GameEvents::OnEventNoPara callback) {
    if (GameEvents::Event* e = SwitchPlanet()) *e += std::move(callback);
}

void UnsubscribeSwitchPlanet(const GameEvents::OnEventNoPara& callback) {
    if (GameEvents::Event* e = SwitchPlanet()) *e -= callback;
}

}  // namespace velmora
