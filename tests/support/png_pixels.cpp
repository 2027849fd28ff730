/*
 * Loads a PNG for tests and looks up its pixels with y counted upward, turning a failed load into
 * a test failure.
 */
#include "tests/support/png_pixels.h"

#include <gtest/gtest.h>

#include "engine/render/image_io.h"

namespace velmora::testing {

glm::ivec4 PngPixels::At(int x, int y) const {
    // With h = 4, y = 0 reads stored row 3.
    return glm::ivec4(image.At(x, h - 1 - y));
}

PngPixels ReadPngPixels(const std::filesystem::path& file) {
    Result<Image> loaded = LoadPng(file.string());
    if (!loaded.Ok()) {
        ADD_FAILURE() << loaded.Error().What();
        return {};
    }
    PngPixels png;
    png.image = std::move(loaded).Value();
    png.w = png.image.width;
    png.h = png.image.height;
    return png;
}

}  // namespace velmora::testing
