/*
 * Loads images into tightly packed RGBA and writes them as PNG, to disk or to memory, through the
 * stb libraries. Rows run top first except in SavePngBottomUp, which flips a copy and hands it to
 * SavePngTopDown.
 */
#include "engine/render/image_io.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <string>

namespace velmora {

// The largest image side read from disk; a bigger one is refused before it is decoded.
constexpr int kMaxImageSide = 8192;

Result<Image> LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // stbi_info reads only the header, so an oversized image costs no pixel memory. If it fails,
    // the check is skipped and stbi_load below supplies the error.
    if (stbi_info(path.c_str(), &w, &h, &channels) && (w > kMaxImageSide || h > kMaxImageSide))
        return Error{path, 0,
                     "the image is larger than " + std::to_string(kMaxImageSide) + " pixels on a side"};
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        return Error{path, 0, std::string("cannot read image (") + (why ? why : "unknown error") + ")"};
    }
    Image image;
    image.width = w;
    image.height = h;
    // Widening before multiplying keeps the byte count out of int arithmetic.
    image.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

bool SavePngTopDown(const Image& image, const std::string& path) {
    if (image.Empty()) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) !=
           0;
}

bool SavePngBottomUp(const Image& image, const std::string& path) {
    if (image.Empty()) return false;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    Image upright = image;
    // With three rows, row 0 takes row 2, row 1 stays, and row 2 takes row 0.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(upright.rgba.data() + y * stride, image.rgba.data() + (image.height - 1 - y) * stride,
                    stride);
    return SavePngTopDown(upright, path);
}

std::vector<std::uint8_t> EncodePngTopDown(const Image& image) {
    std::vector<std::uint8_t> out;
    if (image.Empty()) return out;
    // stb takes a plain function pointer, so the lambda captures nothing and reaches the vector
    // through context.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                      static_cast<std::uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4))
        out.clear();
    return out;
}

}  // namespace velmora
