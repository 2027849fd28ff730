/*
 * Polls the keyboard in Update and turns key presses into button presses or game actions. Update
 * picks one of three handlers: the home keys outside gameplay, the gameplay keys while the
 * gameplay screen is shown, and direct calls on the planet manager when it is not. The first two
 * send most keys through Press, which asks the UI system first, so a covered button stays
 * untouched. Tab and U call the screen's planet handler instead, and a remembered last request
 * lets repeated presses move on past a refused planet. The handlers dereference Input unchecked,
 * relying on Update's test.
 */
#include "game/ui/DesktopKeys.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/objects/TransformUltil.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/UIMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIHome.h"

namespace velmora {

namespace {

Button* ButtonAt(Transform* t) {
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

// A missing root, child or Button gives null, which Press treats as nothing to do, so callers can
// pass the result on unchecked.
Button* NamedButton(Transform* root, const char* name) {
    return root ? ButtonAt(TransformUltil::FindTransformRecursive(root, name)) : nullptr;
}

// Tests the whole hierarchy: a screen whose layer is switched off counts as not shown, even if its
// own flag is still on.
bool Shown(const Behaviour* screen) {
    return screen && screen->gameObject()->activeInHierarchy();
}

}  // namespace

// The result tells callers whether the key was used up, which is how Escape decides between
// closing a popup and opening the settings.
bool DesktopKeys::Press(Button* button) {
    const UISystem* ui = world()->Service<UISystem>();
    if (!button || !ui || !ui->CanPress(*button)) return false;
    button->Press();
    return true;
}

bool DesktopKeys::PressOnPopup(bool back) {
    const UISystem* ui = world()->Service<UISystem>();
    if (!ui) return false;
    // The popups from the top one down: every screen on a layer but the home and gameplay screens.
    std::vector<Canvas*> layers = ui->Layers();
    // Both loops run backwards because later layers and later siblings lie on top.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        std::vector<Transform*> screens = (*layer)->transform()->children();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
            GameObject* popup = (*it)->gameObject();
            const BaseUI* base = popup->GetComponent<BaseUI>();
            if (!popup->activeInHierarchy() || !base || dynamic_cast<const UIHome*>(base) ||
                dynamic_cast<const UIGameplay*>(base))
                continue;
            Transform* root = &popup->transform();
            Button* target = nullptr;
            if (back) {
                // Close or cancel; a notice with nothing but its OK is closed by that.
                target = NamedButton(root, "bt_close");
                if (!target) target = NamedButton(root, "bt_cancel");
                if (!target && popup->GetComponentsInChildren<Button>(false).size() == 1)
                    target = NamedButton(root, "bt_ok");
            } else {
                // There is no fallback for Return: a popup without "bt_ok" is passed over.
                target = NamedButton(root, "bt_ok");
            }
            // A refused or missing button does not end the search; the next popup down gets its
            // turn, and false means that none took the key.
            if (Press(target)) return true;
        }
    }
    return false;
}

void DesktopKeys::Update() {
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    const Input* input = world()->Service<Input>();
    GameMgr* game = world()->Service<GameMgr>();
    // Checked once per frame for all the handlers. HomeKeys and GameplayKeys take the game manager
    // by reference, so it must not be null here.
    if (!planets || !input || !game) return;
    if (!planets->IsInGameplay()) {
        HomeKeys(*game);
        return;
    }
    UIGameplay* screen = game->uiMgr ? game->uiMgr->uiGameplay : nullptr;
    if (Shown(screen))
        GameplayKeys(*game, *screen);
    else
        ScreenlessKeys(game, *planets);
}

void DesktopKeys::HomeKeys(GameMgr& game) {
    const Input& input = *world()->Service<Input>();
    if (input.KeyDownThisFrame("Escape")) PressOnPopup(true);
    const bool enter = input.KeyDownThisFrame("Return") || input.KeyDownThisFrame("Space");
    // Leaves once a popup has taken the key, or the same key press could also start play on the
    // screen uncovered beneath it.
    if (enter && PressOnPopup(false)) return;
    UIHome* home = game.uiMgr ? game.uiMgr->uiHome : nullptr;
    if (!Shown(home)) return;
    Transform* root = home->transform();
    // Right is the carousel's "next" arrow: the planet on the left comes to the centre.
    if (input.KeyDownThisFrame("Right")) Press(NamedButton(root, "bt_next"));
    if (input.KeyDownThisFrame("Left")) Press(NamedButton(root, "bt_prev"));
    if (enter) Press(NamedButton(root, "bt_play"));
}

void DesktopKeys::GameplayKeys(GameMgr& game, UIGameplay& screen) {
    const Input& input = *world()->Service<Input>();
    // The settings open when no popup accepted the key, so one Escape does not both close a popup
    // and open another.
    if (input.KeyDownThisFrame("Escape") && !PressOnPopup(true))
        Press(NamedButton(screen.transform(), "bt_setting"));
    if (input.KeyDownThisFrame("Return") || input.KeyDownThisFrame("Space")) PressOnPopup(false);
    // The position in kWeaponKeys is the button's index in the bar: "1" is button 0, "0" is button
    // 9 and "Y" is button 14.
    for (int i = 0; i < static_cast<int>(std::size(kWeaponKeys)); ++i)
        if (input.KeyDownThisFrame(kWeaponKeys[i])) Press(ButtonAt(screen.WeaponButton(i)));
    if (input.KeyDownThisFrame("R"))
        Press(ButtonAt(screen.bt_reset ? &screen.bt_reset->transform() : nullptr));
    if (input.KeyDownThisFrame("Tab")) AskPlanet(game, screen, false);
    if (input.KeyDownThisFrame("U")) AskPlanet(game, screen, true);
}

// Chooses a planet by walking the rows in a circle, then calls the screen's click handler
// directly. The panel's own button serves as the test of whether the screen can be reached.
void DesktopKeys::AskPlanet(GameMgr& game, UIGameplay& screen, bool lockedOnly) {
    // The panel's items are hidden while it is closed: the screen takes the key when a press on its
    // planet button would reach it.
    const UISystem* ui = world()->Service<UISystem>();
    Button* panelButton = ButtonAt(screen.bt_change_planet ? &screen.bt_change_planet->transform() : nullptr);
    if (!ui || !panelButton || !ui->CanPress(*panelButton) || !game.gameDataMgr) return;
    const auto& rows = game.gameDataMgr->dataPlanets;
    const int count = static_cast<int>(rows.size());
    if (count == 0) return;
    // A negative index is treated as planet 0, so Tab then asks for planet 1.
    const int shown = std::max(0, screen.current_index_planet);
    // After a refused ask (a locked planet without its video) the next one goes on from there.
    const int from = askedPlanet_ >= 0 && askedFrom_ == shown ? askedPlanet_ : shown;
    // With five rows and planet 1 shown, Tab asks for 2. If that is refused, 1 is still shown, so
    // the next Tab starts from 2 and asks for 3. If it is accepted, the shown planet no longer
    // equals askedFrom_ and the search starts from the shown one. The last step comes back to the
    // start, so a sole locked planet can be asked for again.
    int planet = -1;
    for (int step = 1; step <= count && planet < 0; ++step) {
        const int i = (from + step) % count;
        // isUnlockByAds is true while the planet is still locked; the video's callback in
        // OfferVideoForLockedPlanet clears it.
        if (!lockedOnly || rows[static_cast<std::size_t>(i)].isUnlockByAds) planet = i;
    }
    if (planet < 0 || planet == shown) return;
    // Stored before the handler runs, with the planet shown at the time of asking rather than the
    // one the handler may switch to.
    askedPlanet_ = planet;
    askedFrom_ = shown;
    screen.OnClickPlanet(planet, true);
    // The handler is called without a Button, so the tick that a button's listeners would play has
    // to be played here.
    if (game.audioMgr) game.audioMgr->PlayButtonTick();
}

void DesktopKeys::ScreenlessKeys(GameMgr* game, PlanetMgr& planets) {
    const Input& input = *world()->Service<Input>();
    if (input.KeyDownThisFrame("Escape")) {
        // Home has no banner.
        if (game && game->adsMgr) game->adsMgr->HideBanner(AdsNetwork::Applovin);
        if (game && game->sceneMgr) game->sceneMgr->LoadSceneHome();
        planets.BackToHome();
        // Stops here so that another key pressed in the same frame does not act on a planet that
        // was just left.
        return;
    }
    if (input.KeyDownThisFrame("R")) planets.ResetPlanet(planets.currentPlanet);
    // Weapon values start one above the key positions: "1" at position 0 selects value 1 and "Y"
    // at position 14 selects value 15.
    for (int i = 0; i < static_cast<int>(std::size(kWeaponKeys)); ++i)
        if (input.KeyDownThisFrame(kWeaponKeys[i])) planets.weaponSelected = static_cast<WeaponType>(i + 1);
    if (input.KeyDownThisFrame("U")) OfferVideoForLockedPlanet();
    // Wraps from the last planet to the first; the lower bound of 1 avoids a division by zero when
    // there are no planets.
    if (input.KeyDownThisFrame("Tab"))
        planets.SwitchPlanet((planets.currentPlanet + 1) % std::max(1, planets.MaxPlanet()));
}

void DesktopKeys::OfferVideoForLockedPlanet() {
    GameMgr* gm = world()->Service<GameMgr>();
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    if (!gm || !gm->adsMgr || !gm->gameDataMgr || !planets) return;
    auto& rows = gm->gameDataMgr->dataPlanets;
    const int count = static_cast<int>(rows.size());
    int planet = -1;
    // Starts after the current planet and tries that one last. With no rows the loop is skipped,
    // so the remainder by zero is never computed.
    for (int step = 1; step <= count && planet < 0; ++step) {
        const int i = (planets->currentPlanet + step) % count;
        if (rows[static_cast<std::size_t>(i)].isUnlockByAds) planet = i;
    }
    if (planet < 0) return;
    if (!gm->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo)) {
        world()->log().Write("No video is available right now");
        return;
    }
    gm->adsMgr->ShowAds(
        AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General, [gm, planet, w = world()] {
            gm->gameDataMgr->dataPlanets[static_cast<std::size_t>(planet)].isUnlockByAds = false;
            // The planet manager is looked up again because play may have ended by the time the
            // callback runs. The unlock above is kept either way; the switch happens just during
            // gameplay.
            if (PlanetMgr* p = w->Service<PlanetMgr>(); p && p->IsInGameplay()) p->SwitchPlanet(planet);
        });
}

}  // namespace velmora
