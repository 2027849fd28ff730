#pragma once
// What the OpenGL backend draws into: a surface owning a GL context (the platform's window). The
// render server never sees the windowing system behind it.
#include <cstdint>

namespace velmora {

class GlSurface {
  public:
    virtual ~GlSurface() = default;
    // Makes the surface's GL context current on this thread.
    virtual void MakeCurrent() = 0;
    // Drawable size in pixels.
    [[nodiscard]] virtual int Width() const = 0;
    [[nodiscard]] virtual int Height() const = 0;
    // True when the surface shows finished frames handed to it as pixels rather than drawn into its
    // own framebuffer. Under a software rasteriser, copying a frame into the window's framebuffer
    // is a shading pass over every pixel, while reading it back is a memory copy.
    [[nodiscard]] virtual bool TakesPixels() const { return false; }
    // Shows a frame: `height` rows of `width` pixels, the bottom row first, bytes B, G, R, A.
    virtual void ShowPixels(const std::uint8_t* bgra, int width, int height) {
        (void)bgra;
        (void)width;
        (void)height;
    }
};

}  // namespace velmora
