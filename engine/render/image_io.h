#pragma once
// PNG reading and writing for textures and screenshots.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_types.h"

namespace velmora {

// Any PNG, expanded to RGBA, top row first. The error names the file.
[[nodiscard]] Result<Image> LoadPng(const std::string& path);
// Writes an image whose row 0 is the bottom row (a frame read back from the screen) so that the
// PNG comes out upright.
[[nodiscard]] bool SavePngBottomUp(const Image& image, const std::string& path);
// Writes an image whose row 0 is the top row.
[[nodiscard]] bool SavePngTopDown(const Image& image, const std::string& path);
// The PNG file of an image whose row 0 is the top row, in memory; empty for an empty image.
[[nodiscard]] std::vector<std::uint8_t> EncodePngTopDown(const Image& image);

}  // namespace velmora
