#include "icons.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/sphere_uv.h"

namespace velmora::gen {
namespace {

constexpr int kSuper = 3;            // samples per pixel along each axis
constexpr float kTilt = 0.38f;       // north pole tipped towards the viewer, radians
constexpr float kRingInner = 1.25f;  // ring edges in planet radii
constexpr float kRingOuter = 2.3f;

// Colour (premultiplied) and coverage of one sample at screen point (x right, y up, in [-1, 1]).
glm::vec4 Shade(const PlanetIconDef& def, float x, float y) {
    const float R = def.ring ? 0.42f : 0.86f;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.55f, 0.45f, 0.7f));
    const float ct = std::cos(kTilt), st = std::sin(kTilt);
    glm::vec4 out(0.0f);

    const float r2 = x * x + y * y;
    float zPlanet = -1e9f;
    if (r2 < R * R) {
        const glm::vec3 n(x / R, y / R, std::sqrt(std::max(0.0f, 1.0f - r2 / (R * R))));
        zPlanet = n.z * R;
        // From the screen (the viewer on +z looking back) into the planet's frame: tip the pole
        // back, and mirror x since the viewer faces the planet's +z side.
        const glm::vec3 tipped(n.x, ct * n.y - st * n.z, st * n.y + ct * n.z);
        const glm::vec3 local(-tipped.x, tipped.y, tipped.z);
        const glm::vec2 uv = SphereUV(local);
        glm::vec3 c = glm::vec3(def.surface->Sample(uv));
        if (def.clouds) {
            const glm::vec4 cl = def.clouds->Sample(uv);
            c = glm::mix(c, glm::vec3(cl), cl.a);
        }
        const float lambert = std::max(0.0f, glm::dot(n, light));
        c *= 0.06f + 0.94f * std::pow(lambert, 0.85f);
        c += def.atmosphere * std::pow(1.0f - n.z, 2.5f) * (0.25f + lambert);
        out = glm::vec4(glm::min(c, glm::vec3(1.0f)), 1.0f);
    }
    if (def.ring && std::fabs(st) > 1e-3f) {
        // Where the viewing ray meets the equatorial plane (normal (0, cos, sin) on screen).
        const float z = -ct * y / st;
        const float rr = std::sqrt(x * x + y * y + z * z) / R;
        if (rr > kRingInner && rr < kRingOuter && z > zPlanet) {
            const float f = (rr - kRingInner) / (kRingOuter - kRingInner);
            const glm::vec4 ring = def.ring->Sample({f, 0.5f});
            const float shadow = (z < 0.0f && x * x + (y * ct) * (y * ct) < R * R) ? 0.35f : 1.0f;
            const glm::vec3 c = glm::vec3(ring) * 0.95f * shadow;
            out = glm::vec4(c * ring.a + glm::vec3(out) * (1.0f - ring.a), ring.a + out.a * (1.0f - ring.a));
        }
    }
    return out;
}

}  // namespace

Image PlanetIcon(const PlanetIconDef& def) {
    Image icon(def.size, def.size, glm::vec4(0.0f));
    ParallelRows(def.size, [&](int py) {
        for (int px = 0; px < def.size; ++px) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSuper; ++sy) {
                for (int sx = 0; sx < kSuper; ++sx) {
                    const float x =
                        ((static_cast<float>(px) + (sx + 0.5f) / kSuper) / def.size) * 2.0f - 1.0f;
                    const float y =
                        1.0f - ((static_cast<float>(py) + (sy + 0.5f) / kSuper) / def.size) * 2.0f;
                    sum += Shade(def, x, y);
                }
            }
            sum /= static_cast<float>(kSuper * kSuper);
            // Samples are premultiplied; the PNG wants straight alpha.
            icon.At(px, py) = sum.a > 0.0f ? glm::vec4(glm::vec3(sum) / sum.a, sum.a) : glm::vec4(0.0f);
        }
    });
    return icon;
}

Image SkyIcon(const Image& sky, int size) {
    // A square patch on the sphere around the view straight ahead (u = v = 0.5).
    Image icon(size, size);
    const int span = sky.height / 2;
    const int x0 = sky.width / 2 - span / 2, y0 = sky.height / 2 - span / 2;
    ParallelRows(size, [&](int y) {
        for (int x = 0; x < size; ++x) {
            glm::vec4 sum(0.0f);
            int count = 0;
            for (int sy = y * span / size; sy < (y + 1) * span / size; ++sy)
                for (int sx = x * span / size; sx < (x + 1) * span / size; ++sx, ++count)
                    sum += sky.At(x0 + sx, y0 + sy);
            glm::vec4 c = sum / static_cast<float>(std::max(count, 1));
            // Boost a little: small icons lose the faint stars to averaging.
            icon.At(x, y) = glm::vec4(glm::min(glm::vec3(c) * 1.6f, glm::vec3(1.0f)), 1.0f);
        }
    });
    return icon;
}

}  // namespace velmora::gen
