#include "game/ui/DesktopKeys.h"

#include "engine/input/input.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AdsMgr.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/UIMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIHome.h"

namespace velmora {

namespace {

bool PopupShown(GameMgr* game) {
    if (!game || !game->popupMgr) return false;
    for (PopupName p :
         {PopupName::PopupSettting, PopupName::PopupChangeWeapon, PopupName::PopupVideoNotAvailable})
        if (game->popupMgr->CheckPopupActive(p)) return true;
    return false;
}

}  // namespace

void DesktopKeys::Update() {
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    const Input* input = world()->Service<Input>();
    if (!planets || !input) return;
    GameMgr* game = world()->Service<GameMgr>();
    SceneMgr* scenes = game ? game->sceneMgr.get() : nullptr;
    AdsMgr* ads = game ? game->adsMgr.get() : nullptr;
    if (!planets->IsInGameplay()) {
        // The home screen's own buttons, pressed from the keyboard; a shown popup takes them first.
        UIHome* home = game && game->uiMgr ? game->uiMgr->uiHome : nullptr;
        if (!home || !home->gameObject()->activeInHierarchy() || PopupShown(game)) return;
        // Right is the carousel's "next" arrow: the planet on the left comes to the centre.
        if (input->KeyDownThisFrame("Right")) home->OnClickNext();
        if (input->KeyDownThisFrame("Left")) home->OnClickPrev();
        if (input->KeyDownThisFrame("Return") || input->KeyDownThisFrame("Space")) home->OnClickPlay();
        return;
    }
    if (input->KeyDownThisFrame("Escape")) {
        // Home has no banner.
        if (ads) ads->HideBanner(AdsNetwork::Applovin);
        if (scenes) scenes->LoadSceneHome();
        planets->BackToHome();
        return;
    }
    if (input->KeyDownThisFrame("R")) planets->ResetPlanet(planets->currentPlanet);
    // Key i chooses weapon i + 1, as the weapon bar's button i does.
    for (int i = 0; i < static_cast<int>(std::size(kWeaponKeys)); ++i)
        if (input->KeyDownThisFrame(kWeaponKeys[i])) planets->weaponSelected = static_cast<WeaponType>(i + 1);
    if (input->KeyDownThisFrame("U")) OfferVideoForLockedPlanet();
    if (input->KeyDownThisFrame("Tab"))
        planets->SwitchPlanet((planets->currentPlanet + 1) % std::max(1, planets->MaxPlanet()));
}

void DesktopKeys::OfferVideoForLockedPlanet() {
    GameMgr* gm = world()->Service<GameMgr>();
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    if (!gm || !gm->adsMgr || !gm->gameDataMgr || !planets) return;
    auto& rows = gm->gameDataMgr->dataPlanets;
    const int count = static_cast<int>(rows.size());
    int planet = -1;
    for (int step = 1; step <= count && planet < 0; ++step) {
        const int i = (planets->currentPlanet + step) % count;
        if (rows[static_cast<std::size_t>(i)].isUnlockByAds) planet = i;
    }
    if (planet < 0) return;
    // What a press on a locked planet of the planet panel does: a video if one is ready, and the
    // planet for the rest of the run once it has been watched to the end.
    if (!gm->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo)) {
        world()->log().Write("No video is available right now");
        return;
    }
    gm->adsMgr->ShowAds(
        AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General, [gm, planet, w = world()] {
            gm->gameDataMgr->dataPlanets[static_cast<std::size_t>(planet)].isUnlockByAds = false;
            if (PlanetMgr* p = w->Service<PlanetMgr>(); p && p->IsInGameplay()) p->SwitchPlanet(planet);
        });
}

}  // namespace velmora
