/*
 * Copies a button's settings and runs its listeners on a press.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace velmora {

Button::Button(const Button& other)
    : Behaviour(other),
      interactable(other.interactable),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      pressedScale(other.pressedScale) {}

void Button::Press() {
    if (!isActiveAndEnabled() || !interactable) return;
    // Runs over a copy, since a listener may add or remove listeners and so invalidate the loop's
    // iterators.
    std::vector<std::function<void()>> now = listeners_;
    for (auto& action : now) {
        if (!isActiveAndEnabled()) break;  // a listener hid the button: the press ends there
        if (action) action();
    }
}

}  // namespace velmora
