// The weapon loop of play. While it runs (from EnterGameplay to BackToHome) it takes one step per
// frame; the steps that turn presses into weapon deployments and view rotation live here.
#include "game/planet/PlanetMgr.h"

namespace velmora {

Routine PlanetMgr::ieCheckUsingWeapon() {
    for (;;) co_await NextFrame{};
}

}  // namespace velmora
