#include "engine/render/internal/null_renderer.h"

#include <algorithm>

#include "engine/render/internal/frame_packet.h"

namespace velmora {

NullRenderer::~NullRenderer() {
    DestroyAllResources();
}

Image NullRenderer::OnReadPixels(const FrameDesc& lastFrame) {
    // A headless screenshot is the clear colour at the frame's size, so tools that save one still
    // get a well-formed picture.
    Image image;
    image.width = std::max(1, static_cast<int>(lastFrame.camera.viewport.width));
    image.height = std::max(1, static_cast<int>(lastFrame.camera.viewport.height));
    const auto to8 = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    const RenderColor c = lastFrame.clearColor;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = to8(c.r);
        image.rgba[i + 1] = to8(c.g);
        image.rgba[i + 2] = to8(c.b);
        image.rgba[i + 3] = to8(c.a);
    }
    return image;
}

std::unique_ptr<Renderer> CreateNullRenderer() {
    return std::make_unique<NullRenderer>();
}

}  // namespace velmora
