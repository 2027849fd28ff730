#include "game/ui/DesktopKeys.h"

#include "engine/input/input.h"
#include "game/planet/PlanetMgr.h"
#include "game/shell/GameMgr.h"
#include "game/ui/SceneMgr.h"

namespace velmora {

void DesktopKeys::Update() {
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    const Input* input = world()->Service<Input>();
    if (!planets || !input) return;
    GameMgr* game = world()->Service<GameMgr>();
    SceneMgr* scenes = game ? game->sceneMgr.get() : nullptr;
    if (!planets->IsInGameplay()) {
        // Right is the carousel's "next" arrow: the planet on the left comes to the centre.
        if (input->KeyDownThisFrame("Right")) planets->SlidePlanet(true, false);
        if (input->KeyDownThisFrame("Left")) planets->SlidePlanet(false, false);
        // The play button waits for its own closing animation; a slide always ends before it.
        bool play = input->KeyDownThisFrame("Return") || input->KeyDownThisFrame("Space");
        if (play && !planets->isSlidingPlanet) {
            planets->EnterGameplay();
            if (scenes) scenes->LoadSceneGameplay();
        }
        return;
    }
    if (input->KeyDownThisFrame("Escape")) {
        if (scenes) scenes->LoadSceneHome();
        planets->BackToHome();
        return;
    }
    if (input->KeyDownThisFrame("R")) planets->ResetPlanet(planets->currentPlanet);
    // Key i chooses weapon i + 1, as the weapon bar's button i does.
    for (int i = 0; i < static_cast<int>(std::size(kWeaponKeys)); ++i)
        if (input->KeyDownThisFrame(kWeaponKeys[i])) planets->weaponSelected = static_cast<WeaponType>(i + 1);
    if (input->KeyDownThisFrame("Tab"))
        planets->SwitchPlanet((planets->currentPlanet + 1) % std::max(1, planets->MaxPlanet()));
}

}  // namespace velmora
