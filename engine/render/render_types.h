#pragma once
// The renderer's plain vocabulary: handles, results, images and sampling settings. Nothing here
// touches a graphics library, so scene code and headless tests can use it freely.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// A resource id: a slot index plus the generation the slot had when the resource was made. When the
// resource is destroyed the slot's generation moves on, so an old id is recognised as stale instead of
// silently reaching whatever reuses the slot. Generation 0 is never issued: a default id is "none".
template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    bool operator==(const Handle&) const = default;
};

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

// A value or the reason there is none.
template <class T>
struct RenderResult {
    std::optional<T> value;
    std::string error;

    [[nodiscard]] bool Ok() const { return value.has_value(); }
    [[nodiscard]] static RenderResult Fail(std::string message) {
        return RenderResult{std::nullopt, std::move(message)};
    }
};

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
