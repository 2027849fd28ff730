/*
 * Turns one SDL event into at most one InputEvent, the return value telling whether the event
 * counts. Mouse positions arrive in window points and touches as fractions of the window, so
 * touches are scaled to points first and both then go through ToPixels. On false, ev may already
 * be partly written, so the caller must discard it, as Window::PollEvents does.
 */
#include "engine/platform/internal/event_translation.h"

namespace velmora::platform_detail {

namespace {

// Window coordinates (points, origin top-left) to drawable pixels with the origin at the bottom-left.
void ToPixels(SDL_Window* w, float x, float y, float& px, float& py) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // On a high-density display the two sizes differ: 400 points over 800 pixels gives a scale of
    // 2, so x = 100 lands on pixel 200. A zero window size falls back to 1 instead of dividing by
    // zero.
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    px = x * sx;
    // Row 0 at the top becomes row h - 1 from the bottom, so both edges stay inside [0, h).
    py = static_cast<float>(dh) - 1.0f - y * sy;
}

}  // namespace

bool TranslateEvent(const SDL_Event& e, SDL_Window* w, InputEvent& ev) {
    switch (e.type) {
        case SDL_QUIT:
            ev.kind = InputEventKind::Quit;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends SIZE_CHANGED for changes made through its API as well as by the user, so
            // full-screen switches are reported too.
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
            ev.kind = InputEventKind::Resize;
            SDL_GL_GetDrawableSize(w, &ev.width, &ev.height);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can synthesise mouse events from touches; dropping those keeps one touch from
            // also arriving as a click.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::PointerDown : InputEventKind::PointerUp;
            ToPixels(w, static_cast<float>(e.button.x), static_cast<float>(e.button.y), ev.x, ev.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            ev.kind = InputEventKind::PointerMove;
            ToPixels(w, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), ev.x, ev.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            ev.kind = e.type == SDL_FINGERDOWN ? InputEventKind::TouchDown
                      : e.type == SDL_FINGERUP ? InputEventKind::TouchUp
                                               : InputEventKind::TouchMove;
            // Touches come normalised to the window, top-left origin.
            int ww = 1, wh = 1;
            // ToPixels expects points, so a touch at 0.5 across a 400-point window is passed on as
            // 200.
            SDL_GetWindowSize(w, &ww, &wh);
            ToPixels(w, e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), ev.x,
                     ev.y);
            ev.fingerId = static_cast<int>(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return false;
            ev.kind = e.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
            ev.key = SDL_GetKeyName(e.key.keysym.sym);
            // SDL gives an empty name for a key it cannot name.
            if (ev.key.empty()) return false;
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace velmora::platform_detail
