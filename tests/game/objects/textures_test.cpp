/*
 * Checks image and model helpers: stamping a watermark on a texture, turning textures into sprites
 * and back, and measuring the bounds of an object tree. MakeTexture and PixelAt both count pixels
 * from the bottom-left while the bytes are stored from the top row down, so the expected positions
 * can be written in one coordinate system. The helpers return new textures, and the inputs are
 * compared afterwards where that matters.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh_renderer.h"
#include "game/objects/UltilsFuntion.h"

using namespace velmora;

namespace {

using Rgba = glm::u8vec4;

// A texture whose pixel (x, y), counted from the bottom-left, is fill(x, y).
template <class F>
Texture MakeTexture(int w, int h, F fill) {
    Texture t;
    t.width = w;
    t.height = h;
    // Each pixel takes four bytes. The cast comes first so that the whole product is computed in
    // size_t and not in int.
    t.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = fill(x, y);
            // The top row is stored first, so y is flipped. In a 5 x 4 texture, pixel (0, 0) lies
            // in stored row 3 and starts at byte (3 * 5 + 0) * 4 = 60.
            std::uint8_t* p = &t.pixels[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return t;
}

// Uses the same flip as MakeTexture. The coordinates must lie inside the texture, as nothing
// checks them here.
Rgba PixelAt(const Texture& t, int x, int y) {
    const std::uint8_t* p = &t.pixels[(static_cast<std::size_t>(t.height - 1 - y) * t.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(TextureUltilTest, WaterMarkAtTwoAnchorsBlendsByAlphaAndLeavesTheInput) {
    const Rgba grey{100, 100, 100, 255};
    const Texture base = MakeTexture(5, 4, [&](int, int) { return grey; });
    // 2 x 2: opaque white except the bottom-left pixel, which is half-transparent black.
    const Texture mark = MakeTexture(2, 2, [](int x, int y) {
        return (x == 0 && y == 0) ? Rgba{0, 0, 0, 128} : Rgba{255, 255, 255, 255};
    });
    struct Case {
        TextAnchor anchor;
        int x0, y0;  // the watermark's bottom-left pixel on the texture
    };
    // 5 x 4 under 2 x 2: centre x = 5/2 - 2/2 = 1, middle y = 4/2 - 2/2 = 1.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 2},    {TextAnchor::LowerRight, 3, 0},
                          {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::UpperCenter, 1, 2},
                          {TextAnchor::MiddleRight, 3, 1},  {TextAnchor::LowerLeft, 0, 0}};
    for (const Case& c : cases) {
        auto out = UltilsFuntion::AddWaterMark(base, mark, c.anchor);
        ASSERT_TRUE(out.Ok());
        const Texture& t = *out.Value();
        ASSERT_EQ(t.width, 5);
        ASSERT_EQ(t.height, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // These are the watermark's own coordinates for this texture pixel. Outside 0 to 1
                // the base colour has to show through unchanged.
                const int mx = x - c.x0, my = y - c.y0;
                Rgba want = grey;
                // Alpha is mixed by the same weight as the colours. With 128 / 255, about 0.502,
                // the colour is 100 * 0.498 = 50 and the alpha is 128 * 0.502 + 255 * 0.498 = 191,
                // so an opaque base does not stay opaque there.
                if (mx >= 0 && mx < 2 && my >= 0 && my < 2)
                    want = (mx == 0 && my == 0) ? Rgba{50, 50, 50, 191} : Rgba{255, 255, 255, 255};
                EXPECT_EQ(PixelAt(t, x, y), want) << int(c.anchor) << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(PixelAt(base, 0, 3), grey) << "the input texture is unchanged";
    // A watermark bigger than the texture is cut at its edges.
    const Texture big = MakeTexture(7, 7, [](int, int) { return Rgba{255, 0, 0, 255}; });
    auto clipped = UltilsFuntion::AddWaterMark(base, big, TextAnchor::UpperRight);
    ASSERT_TRUE(clipped.Ok());
    // Aligned to the upper right, the 7 x 7 mark would start at (-2, -3), so its own corner (6, 6)
    // lands on this pixel.
    EXPECT_EQ(PixelAt(*clipped.Value(), 4, 3), (Rgba{255, 0, 0, 255}));
    // A watermark without pixels is an error and does not pass as a stamp that changes nothing.
    EXPECT_FALSE(UltilsFuntion::AddWaterMark(base, Texture{}, TextAnchor::LowerLeft).Ok());
}

TEST(TextureUltilTest, SpritesOverTexturesAndBack) {
    // Each pixel stores its own position in red and green, so a shifted or flipped copy would
    // show.
    auto tex = std::make_shared<Texture>(MakeTexture(4, 3, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255};
    }));
    auto sprite = UltilsFuntion::CreateSpriteFromTexture(tex);
    // The sprite shares the texture and does not copy it.
    EXPECT_EQ(sprite->texture, tex);
    // The upper edges of the rectangle are exclusive, so they equal the width and height.
    EXPECT_EQ(sprite->rect.xMax, 4);
    EXPECT_EQ(sprite->rect.yMax, 3);
    EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
    auto whole = UltilsFuntion::ConvertSpriteToTexture(*sprite);
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole.Value()->pixels, tex->pixels);

    Sprite part;
    part.texture = tex;
    part.rect = Rect{1, 1, 3, 3};  // x 1..2, y 1..2 from the bottom
    auto cut = UltilsFuntion::ConvertSpriteToTexture(part);
    ASSERT_TRUE(cut.Ok());
    ASSERT_EQ(cut.Value()->width, 2);
    ASSERT_EQ(cut.Value()->height, 2);
    // Pixel (0, 0) of the cut comes from (1, 1) of the texture, hence the added ones.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(PixelAt(*cut.Value(), x, y), (Rgba{std::uint8_t(x + 1), std::uint8_t(y + 1), 0, 255}));
    // The right edge 5 is beyond the width of 4. It is refused here, whereas an oversized
    // watermark is clipped.
    part.rect = Rect{2, 0, 5, 3};
    EXPECT_FALSE(UltilsFuntion::ConvertSpriteToTexture(part).Ok()) << "a rectangle beyond the texture";
}

TEST(TextureUltilTest, BoundsOverTheObjectAndItsShownDescendants) {
    World world;
    GameObject* root = world.CreateObject("model");
    root->transform().SetPosition({10, 0, 0});
    GameObject* body = world.CreateObject("body", &root->transform());
    body->transform().SetLocalPosition({0, 2, 0});
    // Scaled by 2, the cube reaches 1 from its centre at (10, 2, 0) in each direction.
    body->transform().SetLocalScale({2, 2, 2});
    body->AddComponent<MeshRenderer>()->mesh = "Box";  // a unit cube
    GameObject* hidden = world.CreateObject("hidden", &root->transform());
    // If it were counted, this box around x = 110 would push the upper bound far past 11.
    hidden->transform().SetLocalPosition({100, 0, 0});
    hidden->AddComponent<MeshRenderer>()->mesh = "Box";
    hidden->SetActive(false);
    Bounds b = UltilsFuntion::CalculateBoundGroupModel(*root);
    // From the root's position (10, 0, 0) to the body's box (9..11, 1..3, -1..1).
    EXPECT_NEAR(b.min.x, 9, 1e-4);
    EXPECT_NEAR(b.max.x, 11, 1e-4);
    // The root has no mesh, but its position still counts; the body alone would begin at y = 1.
    EXPECT_NEAR(b.min.y, 0, 1e-4);
    EXPECT_NEAR(b.max.y, 3, 1e-4);
    EXPECT_NEAR(b.min.z, -1, 1e-4);
    EXPECT_NEAR(b.max.z, 1, 1e-4);
}

}  // namespace
