#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, the surface the GL renderer
// draws into. Native events come out as the neutral InputEvent, in the window's pixel space (origin
// bottom-left, y up). SDL and GL stay inside engine/platform.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/render/gl_surface.h"
#include "engine/render/render_types.h"

namespace velmora {

struct WindowDesc {
    std::string title = "Velmora";
    int width = 720;  // a phone's portrait shape
    int height = 1280;
    bool resizable = true;
    bool vsync = true;    // when the driver offers it
    bool hidden = false;  // for tools and tests that only read pixels back
    // Under a software rasteriser, show frames through the window's pixel surface (see
    // GlSurface::TakesPixels); false draws them into the window with OpenGL on every machine.
    bool pixelSurface = true;
};

class Window final : public GlSurface {
  public:
    // Fails, with SDL's message, when there is no display or no suitable OpenGL.
    [[nodiscard]] static Result<std::unique_ptr<Window>> Create(const WindowDesc& desc = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Appends the events since the last call.
    void PollEvents(std::vector<InputEvent>& out);
    void Swap();
    void MakeCurrent() override;
    // Drawable size in pixels: the space every screen coordinate of the game uses.
    [[nodiscard]] int Width() const override;
    [[nodiscard]] int Height() const override;
    void SetTitle(const std::string& title);
    // Full screen at the desktop's size, or back to the window it was; the new drawable size comes
    // as a Resize event. False when the platform refused (SDL's message is in `error`).
    bool SetFullScreen(bool on, std::string* error = nullptr);
    [[nodiscard]] bool IsFullScreen() const;
    bool ToggleFullScreen(std::string* error = nullptr) { return SetFullScreen(!IsFullScreen(), error); }
    [[nodiscard]] bool VsyncEnabled() const { return vsync_; }
    [[nodiscard]] std::string GlRendererName() const;
    // Under a software rasteriser the window shows frames through its own pixel surface.
    [[nodiscard]] bool TakesPixels() const override { return pixels_; }
    void ShowPixels(const std::uint8_t* bgra, int width, int height) override;

  private:
    Window() = default;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
    bool pixels_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the window's size before it went full screen
};

}  // namespace velmora
