#pragma once
// The renderer's plain vocabulary: its handles (engine/core/handle.h), images and sampling settings.
// Nothing here touches a graphics library, so scene code and headless tests can use it freely.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/result.h"

namespace velmora {

struct MeshTag;
struct TextureTag;
struct MaterialTag;
struct RenderTargetTag;
using MeshId = Handle<MeshTag>;
using TextureId = Handle<TextureTag>;
using MaterialId = Handle<MaterialTag>;
using RenderTargetId = Handle<RenderTargetTag>;

// RGBA colour with components 0..1.
using RenderColor = glm::vec4;

// RGBA8 pixels. Row 0 is the BOTTOM row for read-backs of rendered frames (screen pixels have their
// origin at the bottom-left); textures, by contrast, store row 0 as the image's top row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] glm::u8vec4 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

struct TextureDesc {
    int width = 1;
    int height = 1;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrapU = TextureWrap::Repeat;
    TextureWrap wrapV = TextureWrap::Clamp;
    // Trilinear filtering needs mipmaps; they are rebuilt after every sub-rectangle update, so leave
    // painted textures on Bilinear.
    bool mipmaps = false;
};

}  // namespace velmora
