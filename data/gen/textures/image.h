#pragma once
// A float RGBA image the generators draw into, written out as 8-bit PNG, and the helpers they share.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace velmora::gen {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<glm::vec4> px;

    Image() = default;
    Image(int w, int h, glm::vec4 fill = {0, 0, 0, 1})
        : width(w), height(h), px(static_cast<std::size_t>(w) * h, fill) {}
    glm::vec4& At(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
    [[nodiscard]] const glm::vec4& At(int x, int y) const {
        return px[static_cast<std::size_t>(y) * width + x];
    }
    // Bilinear, wrapping in x (longitude) and clamping in y; uv in texture space.
    [[nodiscard]] glm::vec4 Sample(glm::vec2 uv) const;
};

// Writes the image as an RGBA PNG, making the folders on the way. Throws std::runtime_error naming
// the file when it cannot be written.
void WritePng(const Image& image, const std::string& path);

// Runs fn(y) for every row, spread over the machine's cores; rows are independent, so the result
// does not depend on the thread count.
void ParallelRows(int height, const std::function<void(int)>& fn);

// Runs fn(x, y, dir) for every texel of an equirectangular image, dir being the texel centre's
// direction on the sphere.
void ForEachTexel(Image& image, const std::function<glm::vec4(int, int, glm::vec3)>& fn);

[[nodiscard]] inline float SmoothStep(float e0, float e1, float x) {
    const float t = glm::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
[[nodiscard]] inline glm::vec3 Rgb(unsigned hex) {
    return glm::vec3((hex >> 16) & 255, (hex >> 8) & 255, hex & 255) / 255.0f;
}

// A piecewise-linear colour ramp over [0, 1].
struct Ramp {
    struct Stop {
        float at;
        glm::vec3 colour;
    };
    std::vector<Stop> stops;
    [[nodiscard]] glm::vec3 operator()(float t) const;
};

}  // namespace velmora::gen
