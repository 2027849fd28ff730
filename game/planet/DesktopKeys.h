#pragma once
// Keyboard shortcuts on the desktop that do what the matching buttons do, so the planet can be
// played from the keyboard alone: at home the arrows slide the carousel and Return or Space starts
// play; in play Escape goes home, R resets the planet and Tab switches to the next planet.
#include "engine/core/core.h"

namespace velmora {

class DesktopKeys : public Behaviour {
    VELMORA_COMPONENT(DesktopKeys, Behaviour)
  public:
    void Update() override;
};

}  // namespace velmora
