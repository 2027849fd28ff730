#pragma once
// Shared helpers for the painting tests: a plain surface and brute-force geometry of its texels,
// worked out through SphereDir so the painters' own shortcuts are checked against the mapping.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/paint/paint.h"

namespace velmora::test {

inline const glm::u8vec4 kSurfaceColour{40, 120, 200, 255};

inline PaintableTexture PlainTexture(int width, int height, glm::u8vec4 c = kSurfaceColour) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return PaintableTexture(width, height, std::move(px));
}

// Local point of texel (x, y) on a sphere of the given radius.
inline glm::vec3 TexelPoint(const PaintableTexture& t, int x, int y, float sphereRadius) {
    const glm::vec2 uv = TexelCentreUV(x, y, t.Width(), t.Height());
    return SphereDir(uv.x, uv.y) * sphereRadius;
}

inline bool Changed(const PaintableTexture& t, int x, int y) {
    return t.Pixel(x, y) != t.OriginalPixel(x, y);
}

inline int CountChanged(const PaintableTexture& t) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) n += Changed(t, x, y) ? 1 : 0;
    return n;
}

}  // namespace velmora::test

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace velmora::test {

// The rotation weapons hit with: its +z points from the hit towards the planet's centre.
inline glm::quat InwardRotation(glm::vec3 worldHit) {
    return glm::quat(glm::vec3(0, 0, -1), glm::normalize(worldHit));
}

// Checks a round mark texel by texel against its geometry on the sphere (local frame): nothing
// beyond the radius changed, the middle is open to the hull, and the rim is charred but kept.
inline void ExpectRoundMark(const PaintableTexture& t, float sphereRadius, glm::vec3 localHit, float radius,
                            const std::string& label) {
    int opened = 0, charred = 0, changed = 0;
    for (int y = 0; y < t.Height(); ++y) {
        for (int x = 0; x < t.Width(); ++x) {
            const float d = glm::distance(TexelPoint(t, x, y, sphereRadius), localHit) / radius;
            const glm::u8vec4 now = t.Pixel(x, y), was = t.OriginalPixel(x, y);
            if (now != was) ++changed;
            if (d >= 1.0f + 1e-3f) {
                ASSERT_EQ(now, was) << label << ": texel " << x << "," << y << " at " << d << " radii";
            } else if (d < 0.4f) {
                ASSERT_EQ(now.a, 0) << label << ": texel " << x << "," << y << " at " << d
                                    << " radii stays closed";
            } else if (d > 0.65f && d < 0.8f && now.a == 255 &&
                       now.r + now.g + now.b < was.r + was.g + was.b) {
                ++charred;
            }
            opened += now.a == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(opened, 0) << label;
    EXPECT_GT(charred, 0) << label << ": no charred rim";
    EXPECT_GT(changed, opened) << label;
}

}  // namespace velmora::test
