#pragma once
// Keyboard shortcuts on the desktop that do what the matching buttons do, so the planet can be
// played from the keyboard alone: at home the arrows slide the carousel and Return or Space starts
// play; in play Escape goes home, R resets the planet, Tab switches to the next planet, U offers the
// rewarded video that unlocks the next locked planet, and the
// number row (1 the laser ... 9, then 0 the twin dragon) with Q, W, E, T and Y for the last five
// choose the weapon, in the weapon bar's order.
#include <iterator>

#include "engine/core/core.h"
#include "game/objects/Vocabulary.h"

namespace velmora {

class DesktopKeys : public Behaviour {
    VELMORA_COMPONENT(DesktopKeys, Behaviour)
  public:
    // The weapon each key chooses, in the bar's order; R is left out, it resets the planet.
    static constexpr const char* kWeaponKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8",
                                                  "9", "0", "Q", "W", "E", "T", "Y"};
    static_assert(std::size(kWeaponKeys) == kWeaponTypeCount - 1, "one key per weapon of the bar");

    void Update() override;

  private:
    // U: the rewarded video that unlocks the next locked planet (the planet panel's locked button).
    void OfferVideoForLockedPlanet();
};

}  // namespace velmora
