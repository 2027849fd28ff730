#pragma once
// Native SDL events as the neutral InputEvent, in the window's drawable pixels (origin bottom-left,
// y up). Private to engine/platform.
#include <SDL2/SDL.h>

#include "engine/input/input_event.h"

namespace velmora::platform_detail {

// Fills ev and returns true for an event the game hears of (quit, resize, left button and motion of
// the mouse, touches, key presses without auto-repeat); returns false for everything else.
[[nodiscard]] bool TranslateEvent(const SDL_Event& e, SDL_Window* window, InputEvent& ev);

}  // namespace velmora::platform_detail
