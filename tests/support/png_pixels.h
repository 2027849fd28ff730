#pragma once
// A PNG file read back for checks on its pixels, shared by the rendered tests.
//
// At(x, y) counts y from the BOTTOM row up, the way the game places things on the screen (pointer
// positions, UI rects, the frame Renderer::ReadPixels gives back): (0, 0) is the bottom-left pixel
// and (w - 1, h - 1) the top-right one, whatever order the file keeps its rows in.
#include <filesystem>
#include <glm/vec4.hpp>

#include "engine/render/render_types.h"

namespace velmora::testing {

struct PngPixels {
    int w = 0, h = 0;  // 0 x 0 when the file could not be read
    Image image;       // as stored: the top row first

    [[nodiscard]] glm::ivec4 At(int x, int y) const;
};

// The file's pixels as RGBA; an empty PngPixels (and a test failure naming the file and why) when
// it cannot be read.
[[nodiscard]] PngPixels ReadPngPixels(const std::filesystem::path& file);

}  // namespace velmora::testing
