#pragma once
// The desktop keyboard: each key presses the button it stands for, so it runs that button's
// listeners (its action and the button tick) and only when a press could reach it: the button is
// shown and no shown popup or full-screen ad lies over it. At home Left and Right are the
// carousel's arrows and Return (or Space) is play. In play the number row (1 the laser ... 9, then
// 0 the twin dragon) with Q, W, E, T and Y for the last five are the weapon bar's buttons, R is
// reset, Tab asks the planet panel's handler for the next planet and U for the next locked one.
// Escape is "back": it closes the top popup as its close or cancel button does (the only button of
// a notice), and in play with no popup it opens the settings. Return presses a popup's OK.
//
// Play entered without the gameplay screen (a tool or test driving the planet manager directly)
// has no buttons to press: there the keys act on the planet manager itself, Escape going home.
#include <iterator>

#include "engine/core/core.h"
#include "game/objects/Vocabulary.h"

namespace velmora {

class Button;
class GameMgr;
class PlanetMgr;
class UIGameplay;

class DesktopKeys : public Behaviour {
    VELMORA_COMPONENT(DesktopKeys, Behaviour)
  public:
    // The weapon button each key presses, in the bar's order; R is left out, it resets the planet.
    static constexpr const char* kWeaponKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                                  "9", "0", "Q", "W", "E", "T", "Y"};
    static_assert(std::size(kWeaponKeys) == kWeaponTypeCount - 1, "one key per weapon of the bar");

    void Update() override;

  private:
    // Presses the button if a press could reach it; whether it did.
    bool Press(Button* button);
    // Escape or Return on the top popup that takes presses: its button of that role, pressed.
    bool PressOnPopup(bool back);
    void HomeKeys(GameMgr& game);
    void GameplayKeys(GameMgr& game, UIGameplay& screen);
    // Tab and U: the planet panel's handler for the planet after `from` (the next locked one when
    // `lockedOnly`), with the button tick, while the screen takes presses.
    void AskPlanet(GameMgr& game, UIGameplay& screen, bool lockedOnly);
    void ScreenlessKeys(GameMgr* game, PlanetMgr& planets);
    // U without screens: the rewarded video that unlocks the next locked planet.
    void OfferVideoForLockedPlanet();

    // The planet Tab or U asked for last and the one shown then: a locked planet without its video
    // stays unchosen, and the next Tab goes on past it instead of asking for it again.
    int askedPlanet_ = -1;
    int askedFrom_ = -1;
};

}  // namespace velmora
