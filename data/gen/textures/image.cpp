/*
 * Holds the image plumbing for the texture generators: filtered reads, PNG output, parallel
 * filling and colour ramps. ForEachTexel hands its rows to ParallelRows and gives the callback
 * each texel's direction on the sphere. Callbacks therefore run on several threads at once and
 * must not change shared state without protection.
 */
#include "image.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/paint/sphere_uv.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace velmora::gen {

glm::vec4 Image::Sample(glm::vec2 uv) const {
    // Texel centres lie at half steps, hence the shift by 0.5. u wraps around the sphere while v
    // stops at the poles.
    const float fx = uv.x * static_cast<float>(width) - 0.5f;
    const float fy =
        std::clamp(uv.y * static_cast<float>(height) - 0.5f, 0.0f, static_cast<float>(height - 1));
    // fx can be negative, where a plain cast would round towards zero. At u = 0 it is -0.5, so x0
    // is -1 and the last and first columns blend equally across the seam.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto wrap = [&](int x) { return ((x % width) + width) % width; };
    const int y1 = std::min(y0 + 1, height - 1);
    const glm::vec4 a = glm::mix(At(wrap(x0), y0), At(wrap(x0 + 1), y0), tx);
    const glm::vec4 b = glm::mix(At(wrap(x0), y1), At(wrap(x0 + 1), y1), tx);
    return glm::mix(a, b, ty);
}

void WritePng(const Image& image, const std::string& path) {
    std::vector<std::uint8_t> bytes(image.px.size() * 4);
    for (std::size_t i = 0; i < image.px.size(); ++i) {
        const glm::vec4 c = glm::clamp(image.px[i], 0.0f, 1.0f);
        // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128. The clamp above keeps the cast
        // in range.
        for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The build makes these images every time; fast compression matters more than a few bytes.
    // One fixed row filter instead of trying all five per row.
    static const bool fastCompression =
        (stbi_write_png_compression_level = 2, stbi_write_force_png_filter = 4, true);
    (void)fastCompression;
    // The last argument is the length of a row in bytes. A zero result means failure, which
    // becomes an exception.
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, bytes.data(), image.width * 4) == 0) {
        throw std::runtime_error(path + ": cannot write PNG");
    }
}

void ParallelRows(int height, const std::function<void(int)>& fn) {
    // hardware_concurrency may report 0, so at least one worker is assumed.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    std::atomic<int> next{0};
    auto work = [&] {
        // Each increment claims one row for one thread, so slow rows do not hold up the others. fn
        // must not throw, since an exception leaving a pool thread ends the program.
        for (int y = next++; y < height; y = next++) fn(y);
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    // The calling thread works too, and the joins make sure all rows are done before returning.
    work();
    for (std::thread& t : pool) t.join();
}

void ForEachTexel(Image& image, const std::function<glm::vec4(int, int, glm::vec3)>& fn) {
    ParallelRows(image.height, [&](int y) {
        for (int x = 0; x < image.width; ++x) {
            const glm::vec2 uv = TexelCentreUV(x, y, image.width, image.height);
            image.At(x, y) = fn(x, y, SphereDir(uv.x, uv.y));
        }
    });
}

glm::vec3 Ramp::operator()(float t) const {
    if (stops.empty()) return glm::vec3(0);
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            // The floor avoids dividing by zero when two stops coincide. On Venus, t = 0.4 lies
            // between 0.3 and 0.55 and gives f = 0.4.
            const float f = (t - stops[i - 1].at) / std::max(stops[i].at - stops[i - 1].at, 1e-6f);
            return glm::mix(stops[i - 1].colour, stops[i].colour, f);
        }
    }
    return stops.back().colour;
}

}  // namespace velmora::gen
