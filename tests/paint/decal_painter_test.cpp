/*
 * Fires single hits at a planet-sized sphere and inspects the texels that the decal painter
 * changed. Splat does the painting on a fresh plain texture, so results can be compared with each
 * other texel by texel. The tests look at the outline of the splat, at what turns it, and at its
 * behaviour at the seam and the pole. The last one samples DecalShape directly, without a texture.
 */
#include "engine/paint/decal_painter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "paint_test_util.h"

namespace velmora {
namespace {

using test::InwardRotation;
using test::PlainTexture;

constexpr float kPlanetRadius = 8.3f;
constexpr int kW = 512, kH = 256;

PaintableTexture Splat(glm::vec3 hit, glm::quat rotation, int seed = 0, float radius = 2.0f) {
    PaintableTexture texture = PlainTexture(kW, kH);
    DecalPainter painter;
    painter.radius = radius;
    painter.hardness = 1.0f;
    const PaintTarget target{&texture, glm::mat4(1.0f), kPlanetRadius};
    // The target list is handed over for this one call, and the result of 1 says that the single
    // target was hit.
    EXPECT_EQ(painter.HandleHitPoint(false, 0, 0.0f, seed, hit, rotation, {&target, 1}), 1);
    return texture;
}

int CountDifferent(const PaintableTexture& a, const PaintableTexture& b) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return n;
}

TEST(DecalPainter, PaintsAnIrregularSplatWithinItsRadius) {
    const glm::vec3 hit = glm::normalize(glm::vec3(0.4f, 0.3f, 0.8f)) * kPlanetRadius;
    const PaintableTexture texture = Splat(hit, InwardRotation(hit));
    // Farthest changed texel in each of 16 directions around the hit, on the surface.
    const glm::vec3 n = glm::normalize(hit);
    // e1 and e2 are unit vectors that span the tangent plane at the hit. The cross product with
    // the y axis would vanish at a pole, so this basis needs a hit away from both.
    const glm::vec3 e1 = glm::normalize(glm::cross(n, glm::vec3(0, 1, 0))), e2 = glm::cross(n, e1);
    float reach[16] = {};
    int opened = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (!test::Changed(texture, x, y)) continue;
            const glm::vec3 o = test::TexelPoint(texture, x, y, kPlanetRadius) - hit;
            const float d = glm::length(o);
            // The distance is the straight line through space from the hit, not the arc along the
            // surface.
            ASSERT_LT(d, 2.0f + 1e-3f) << x << "," << y;
            const float a = std::atan2(glm::dot(o, e2), glm::dot(o, e1));
            // Each sector covers 22.5 degrees. Angle 0 gives pi / (2 pi) * 16 = 8, and an angle of
            // pi gives 16, which the clamp brings back to 15.
            const int sector = std::clamp(static_cast<int>((a + kSpherePi) / kSphereTwoPi * 16.0f), 0, 15);
            reach[sector] = std::max(reach[sector], d);
            opened += texture.Pixel(x, y).a == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(opened, 0);
    const auto [shortest, longest] = std::minmax_element(std::begin(reach), std::end(reach));
    EXPECT_GT(*longest, 1.7f) << "the longest streak reaches near the radius";
    EXPECT_LT(*shortest, 0.8f * *longest) << "a splat, not a disc";
}

TEST(DecalPainter, RotationAndSeedTurnTheSplat) {
    const glm::vec3 hit = glm::normalize(glm::vec3(-0.2f, 0.1f, 1.0f)) * kPlanetRadius;
    const glm::quat inward = InwardRotation(hit);
    const PaintableTexture base = Splat(hit, inward);
    const int painted = test::CountChanged(base);
    ASSERT_GT(painted, 100);

    EXPECT_EQ(CountDifferent(base, Splat(hit, inward)), 0) << "the same hit paints the same splat";
    // Turning the rotation about its own +z, the axis into the planet, turns the splat on the surface.
    const glm::quat turned = inward * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // The bar scales with the size of the splat: more than a tenth of the number of texels in the
    // base splat must differ.
    EXPECT_GT(CountDifferent(base, Splat(hit, turned)), painted / 10);
    EXPECT_GT(CountDifferent(base, Splat(hit, inward, 1)), painted / 10);
}

TEST(DecalPainter, WrapsAcrossTheSeamAndPole) {
    // A splat over the north pole near the seam reaches both edges of the image and the top row.
    const glm::vec3 hit = glm::normalize(glm::vec3(0.0f, 1.0f, -0.04f)) * kPlanetRadius;
    // The hit lies only about 0.33 units from the pole (0.04 * 8.3), far less than the radius of
    // 2.5, so the splat surrounds the pole and meets every longitude.
    const PaintableTexture texture = Splat(hit, InwardRotation(hit), 0, 2.5f);
    bool leftEdge = false, rightEdge = false;
    for (int y = 0; y < kH; ++y) {
        leftEdge |= test::Changed(texture, 0, y);
        rightEdge |= test::Changed(texture, kW - 1, y);
    }
    EXPECT_TRUE(leftEdge && rightEdge);
    int topRowOpen = 0;
    for (int x = 0; x < kW; ++x) topRowOpen += texture.Pixel(x, 0).a == 0 ? 1 : 0;
    EXPECT_EQ(topRowOpen, kW) << "the pole lies in the splat's open middle";
}

TEST(DecalShape, IsRepeatableAndBounded) {
    const DecalShape a(7), b(7), c(8);
    float longest = 0.0f, differs = 0.0f;
    for (int i = 0; i < 720; ++i) {
        const float angle = static_cast<float>(i) * kSphereTwoPi / 720.0f;
        EXPECT_EQ(a.At(angle), b.At(angle));
        // Adding a full turn rounds differently in float, hence a tolerance here where the equal
        // seeds above must match exactly.
        EXPECT_NEAR(a.At(angle), a.At(angle + kSphereTwoPi), 1e-4f);
        EXPECT_GE(a.At(angle), 0.3f);
        EXPECT_LE(a.At(angle), 1.0f);
        longest = std::max(longest, a.At(angle));
        differs = std::max(differs, std::fabs(a.At(angle) - c.At(angle)));
    }
    // The 720 samples are half a degree apart, and at least one must come close to the upper bound
    // of 1. A shape that stayed small all round would fail.
    EXPECT_GT(longest, 0.98f);
    EXPECT_GT(differs, 0.1f);
}

}  // namespace
}  // namespace velmora
