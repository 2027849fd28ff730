#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/internal/event_translation.h"

namespace velmora {

namespace {

SDL_Window* Native(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Mesa's software rasterisers. On them the window shows frames through its pixel surface, when
// that surface is laid out B, G, R, A/X in memory, as a read-back frame is.
bool SoftwareGl() {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    const std::string name(r);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos;
}

bool SurfaceTakesBgra(SDL_Window* w) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    const Uint32 f = s->format->format;
    return (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) && s->w == dw && s->h == dh;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const WindowDesc& desc) {
    using Made = Result<std::unique_ptr<Window>>;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Made::Fail(std::string("SDL video: ") + SDL_GetError());
    // Each physical touch arrives once, as a touch; the input layer decides what the pointer is.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The window's pixel surface must stay plain memory: SDL would otherwise draw it through a
    // renderer of its own, on this window's GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    window->pixels_ = desc.pixelSurface && SoftwareGl() && SurfaceTakesBgra(w);
    if (window->pixels_) window->vsync_ = false;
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
    if (pixels_)
        SDL_UpdateWindowSurface(Native(window_));
    else
        SDL_GL_SwapWindow(Native(window_));
}

void Window::ShowPixels(const std::uint8_t* bgra, int width, int height) {
    SDL_Surface* s = SDL_GetWindowSurface(Native(window_));  // a new one after a resize
    if (!s || !bgra || width <= 0 || height <= 0) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    const int rows = std::min(height, s->h);
    const auto bytes = static_cast<std::size_t>(std::min(width, s->w)) * 4;
    auto* top = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < rows; ++y)
        std::memcpy(top + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    bgra + static_cast<std::size_t>(height - 1 - y) * width * 4, bytes);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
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
