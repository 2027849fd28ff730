#include "ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmora::gen {
namespace {

constexpr int kSamples = 4;  // per pixel along each axis
constexpr float kPi = 3.14159265f;

// A shape as white with an alpha: fn(x, y) gives the brightness and the coverage of one sample at
// pixel coordinates (y up, origin at the lower-left corner).
Image Draw(int w, int h, const std::function<glm::vec2(float, float)>& fn) {
    Image img(w, h, {0, 0, 0, 0});
    ParallelRows(h, [&](int row) {
        for (int x = 0; x < w; ++x) {
            float light = 0, cover = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
                    const float py =
                        static_cast<float>(h - 1 - row) + (static_cast<float>(sy) + 0.5f) / kSamples;
                    const glm::vec2 s = fn(px, py);
                    light += s.x * s.y;
                    cover += s.y;
                }
            const float n = static_cast<float>(kSamples * kSamples);
            const float a = cover / n;
            const float l = cover > 0 ? light / cover : 1.0f;
            img.At(x, row) = {l, l, l, a};
        }
    });
    return img;
}

// Signed distance to a rounded box centred at c with half-size b and corner radius r.
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 b, float r) {
    const glm::vec2 q = glm::abs(p - c) - b + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Inside a triangle (counter-clockwise a, b, c): negative inside.
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto edge = [&](glm::vec2 e0, glm::vec2 e1) {
        const glm::vec2 e = e1 - e0;
        return (e.x * (p.y - e0.y) - e.y * (p.x - e0.x)) / glm::length(e);
    };
    return -std::min({edge(a, b), edge(b, c), edge(c, a)});
}

// A panel or button body: an inner fill of brightness `fill` inside a rim of brightness 1 and
// width `rim` pixels.
Image RoundedBody(int size, float radius, float rim, float fill) {
    const float half = static_cast<float>(size) * 0.5f;
    return Draw(size, size, [=](float x, float y) {
        const float d = RoundBox({x, y}, {half, half}, {half - 1.0f, half - 1.0f}, radius);
        if (d > 0) return glm::vec2(1, 0);
        return glm::vec2(d > -rim ? 1.0f : fill, 1.0f);
    });
}

// An icon from a signed distance on a 128-pixel square (unit coordinates: 0..1 across).
Image Icon(const std::function<float(glm::vec2)>& sdf) {
    constexpr int kSize = 128;
    return Draw(kSize, kSize, [&](float x, float y) {
        const float d = sdf(glm::vec2(x, y) / static_cast<float>(kSize));
        return glm::vec2(1.0f, d <= 0 ? 1.0f : 0.0f);
    });
}

float Gear(glm::vec2 p) {
    const glm::vec2 c{0.5f, 0.5f};
    const glm::vec2 q = p - c;
    const float r = glm::length(q);
    const float a = std::atan2(q.y, q.x);
    // Eight teeth: the outline swings between the root and the tip radius.
    const float teeth = std::clamp(std::cos(a * 8.0f) * 2.2f, -1.0f, 1.0f) * 0.5f + 0.5f;
    const float outer = 0.30f + 0.09f * teeth;
    return std::max(r - outer, 0.13f - r);
}

float Reset(glm::vec2 p) {
    const glm::vec2 q = p - glm::vec2(0.5f, 0.5f);
    const float r = glm::length(q);
    float a = std::atan2(q.y, q.x);  // -pi..pi
    // A ring open between 60 and 100 degrees, with an arrow head at the open end.
    const float ring = std::abs(r - 0.28f) - 0.055f;
    const bool gap = a > kPi / 3.0f && a < kPi * 0.62f;
    float d = gap ? 1.0f : ring;
    const glm::vec2 tip{0.5f + 0.28f * std::cos(kPi / 3.0f), 0.5f + 0.28f * std::sin(kPi / 3.0f)};
    d = std::min(d, Triangle(p, tip + glm::vec2(-0.02f, 0.16f), tip + glm::vec2(-0.15f, -0.05f),
                             tip + glm::vec2(0.13f, -0.06f)));
    return d;
}

float Close(glm::vec2 p) {
    return std::min(Segment(p, {0.28f, 0.28f}, {0.72f, 0.72f}), Segment(p, {0.28f, 0.72f}, {0.72f, 0.28f})) -
           0.06f;
}

float Play(glm::vec2 p) {
    return Triangle(p, {0.32f, 0.22f}, {0.80f, 0.5f}, {0.32f, 0.78f}) - 0.02f;
}

float ArrowLeft(glm::vec2 p) {
    return std::min(Segment(p, {0.62f, 0.22f}, {0.36f, 0.5f}), Segment(p, {0.36f, 0.5f}, {0.62f, 0.78f})) -
           0.065f;
}

float Home(glm::vec2 p) {
    const float roof = Triangle(p, {0.16f, 0.52f}, {0.84f, 0.52f}, {0.5f, 0.84f});
    const float body = RoundBox(p, {0.5f, 0.36f}, {0.24f, 0.18f}, 0.02f);
    const float door = RoundBox(p, {0.5f, 0.28f}, {0.07f, 0.11f}, 0.01f);
    return std::max(std::min(roof, body), -door);
}

float Sound(glm::vec2 p) {
    const float box = RoundBox(p, {0.26f, 0.5f}, {0.08f, 0.11f}, 0.01f);
    const float cone = Triangle(p, {0.26f, 0.5f}, {0.52f, 0.22f}, {0.52f, 0.78f});
    const glm::vec2 q = p - glm::vec2(0.52f, 0.5f);
    const float a = std::atan2(q.y, q.x), r = glm::length(q);
    const float waves =
        std::abs(a) < 0.8f ? std::min(std::abs(r - 0.16f), std::abs(r - 0.29f)) - 0.035f : 1.0f;
    return std::min({box, cone, waves});
}

float Planet(glm::vec2 p) {
    const glm::vec2 q = p - glm::vec2(0.5f, 0.5f);
    const float disc = glm::length(q) - 0.22f;
    // A tilted ring: an ellipse outline, hidden where it passes behind the disc.
    const glm::vec2 e{q.x * 0.94f + q.y * 0.34f, (-q.x * 0.34f + q.y * 0.94f) * 3.2f};
    float ring = std::abs(glm::length(e) - 0.38f) - 0.035f;
    if (e.y > 0 && disc < 0.02f) ring = 1.0f;
    return std::min(disc, ring);
}

float Sky(glm::vec2 p) {
    auto star = [&](glm::vec2 c, float s) {
        const glm::vec2 q = glm::abs(p - c);
        return (q.x * q.y * 40.0f + std::max(q.x, q.y) * 0.35f + (q.x + q.y) * 0.65f) - s;
    };
    return std::min({star({0.38f, 0.58f}, 0.17f), star({0.68f, 0.32f}, 0.11f), star({0.72f, 0.74f}, 0.08f)});
}

}  // namespace

std::vector<std::pair<std::string, Image>> MakeUISprites() {
    std::vector<std::pair<std::string, Image>> out;
    out.emplace_back("Panel", RoundedBody(128, 40.0f, 3.0f, 0.55f));
    out.emplace_back("Button", RoundedBody(128, 44.0f, 4.0f, 1.0f));
    out.emplace_back("Circle", Draw(128, 128, [](float x, float y) {
                         return glm::vec2(
                             1.0f, glm::length(glm::vec2(x, y) - glm::vec2(64.0f)) <= 63.0f ? 1.0f : 0.0f);
                     }));
    out.emplace_back("IconSettings", Icon(Gear));
    out.emplace_back("IconReset", Icon(Reset));
    out.emplace_back("IconClose", Icon(Close));
    out.emplace_back("IconPlay", Icon(Play));
    out.emplace_back("IconLeft", Icon(ArrowLeft));
    out.emplace_back("IconRight", Icon([](glm::vec2 p) { return ArrowLeft({1.0f - p.x, p.y}); }));
    out.emplace_back("IconHome", Icon(Home));
    out.emplace_back("IconSound", Icon(Sound));
    out.emplace_back("IconPlanet", Icon(Planet));
    out.emplace_back("IconSky", Icon(Sky));
    return out;
}

}  // namespace velmora::gen
