#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/internal/event_translation.h"

namespace velmora {

namespace {

SDL_Window* Native(void* w) {
    return static_cast<SDL_Window*>(w);
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const WindowDesc& desc) {
    using Made = Result<std::unique_ptr<Window>>;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Made::Fail(std::string("SDL video: ") + SDL_GetError());
    // Each physical touch arrives once, as a touch; the input layer decides what the pointer is.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // SDL unloads the GL driver whenever its last GL window closes. Loading a software driver takes
    // a noticeable moment, and Mesa's does not give back everything it allocated when unloaded, so the
    // process keeps one reference from its first window on.
    static bool driverHeld = false;
    if (!driverHeld) driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     desc.width, desc.height, flags);
    if (!w) {
        std::string why = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Made::Fail(why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        std::string why = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Made::Fail(why);
    }
    std::unique_ptr<Window> window(new Window());
    window->window_ = w;
    window->context_ = ctx;
    window->vsync_ = desc.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!desc.vsync) SDL_GL_SetSwapInterval(0);
    return window;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Native(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    SDL_Window* w = Native(window_);
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        if (platform_detail::TranslateEvent(e, w, ev)) out.push_back(std::move(ev));
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(Native(window_));
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(Native(window_), static_cast<SDL_GLContext>(context_));
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Native(window_), &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Native(window_), &w, &h);
    return h;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(Native(window_), title.c_str());
}

bool Window::SetFullScreen(bool on, std::string* error) {
    SDL_Window* w = Native(window_);
    if (on && !IsFullScreen()) SDL_GetWindowSize(w, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Back to the size it had: not every video driver restores it by itself.
    if (!on && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(w, windowedWidth_, windowedHeight_);
    return true;
}

bool Window::IsFullScreen() const {
    return (SDL_GetWindowFlags(Native(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::string Window::GlRendererName() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + " / " + (v ? v : "?");
}

}  // namespace velmora
