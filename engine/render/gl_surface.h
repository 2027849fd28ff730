#pragma once
// What the OpenGL backend draws into: a surface owning a GL context (the platform's window). The
// render server never sees the windowing system behind it.
namespace velmora {

class GlSurface {
  public:
    virtual ~GlSurface() = default;
    // Makes the surface's GL context current on this thread.
    virtual void MakeCurrent() = 0;
    // Drawable size in pixels.
    [[nodiscard]] virtual int Width() const = 0;
    [[nodiscard]] virtual int Height() const = 0;
};

}  // namespace velmora
