/*
 * Exercises the texture that the painters write into: building it, loading it from a PNG, tracking
 * which rectangles need uploading, and restoring the original pixels. The tests play the painter's
 * part themselves, writing bytes through MutableRow and reporting them with MarkChanged.
 * TakeDirtyRects hands over the pending rectangles and empties the list, so each test takes them
 * before checking the next step.
 */
#include "engine/paint/paintable_texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "paint_test_util.h"

namespace velmora {
namespace {

using test::PlainTexture;

TEST(PaintableTexture, RejectsBadSizes) {
    struct Case {
        int w, h;
        std::size_t bytes;
    };
    // A 4x4 RGBA image needs 64 bytes, so 63 and 65 miss by one either way. For 0x4 the empty
    // buffer has the matching length, which leaves the zero width as the only reason to refuse it.
    const Case cases[] = {{0, 4, 0}, {4, -1, 0}, {4, 4, 63}, {4, 4, 65}};
    for (const Case& c : cases) {
        EXPECT_THROW(PaintableTexture(c.w, c.h, std::vector<std::uint8_t>(c.bytes)), std::invalid_argument)
            << c.w << "x" << c.h << " with " << c.bytes;
    }
}

TEST(PaintableTexture, LoadsPngAsRgbaAndNamesAMissingFile) {
    const std::filesystem::path dir = std::filesystem::path(VELMORA_BINARY_DIR) / "tests" / "paint";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "rgb_3x2.png").string();
    const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    // The stride is 9 bytes, three texels of three bytes. Texel (2, 1) therefore starts at byte 9
    // + 6 = 15 and holds 70, 80, 90.
    ASSERT_NE(stbi_write_png(path.c_str(), 3, 2, 3, rgb, 9), 0);

    const PaintableTexture t = PaintableTexture::Load(path);
    ASSERT_EQ(t.Width(), 3);
    ASSERT_EQ(t.Height(), 2);
    EXPECT_EQ(t.Pixel(1, 0), glm::u8vec4(0, 255, 0, 255));  // no alpha in the file: opaque
    EXPECT_EQ(t.Pixel(2, 1), glm::u8vec4(70, 80, 90, 255));
    EXPECT_TRUE(t.IsUntouched());

    const std::string missing = (dir / "no such planet.png").string();
    try {
        (void)PaintableTexture::Load(missing);
        FAIL() << "loading a missing file must throw";
    } catch (const std::runtime_error& e) {
        // The message must contain the full path, so that whoever reads the error can tell which
        // file is missing.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

TEST(PaintableTexture, DirtyRectsMergeWhatTouchesAndStayFew) {
    PaintableTexture t = PlainTexture(256, 64);
    t.MarkChanged({10, 10, 5, 5});
    t.MarkChanged({15, 12, 5, 5});     // shares an edge with the first: one upload
    t.MarkChanged({100, 10, 4, 4});    // apart: its own upload
    t.MarkChanged({250, 60, 20, 20});  // clipped to the image
    const std::vector<TexelRect> rects = t.TakeDirtyRects();
    ASSERT_EQ(rects.size(), 3u);
    // The first two span x 10 to 15 and 15 to 20, y 10 to 15 and 12 to 17, so their union is 10
    // wide and 7 high.
    EXPECT_EQ(rects[0], (TexelRect{10, 10, 10, 7}));
    EXPECT_EQ(rects[1], (TexelRect{100, 10, 4, 4}));
    // 256 - 250 leaves 6 columns and 64 - 60 leaves 4 rows.
    EXPECT_EQ(rects[2], (TexelRect{250, 60, 6, 4}));
    EXPECT_TRUE(t.DirtyRects().empty());

    // Many scattered changes collapse into at most the limit, still covering every one.
    for (int i = 0; i < 40; ++i) t.MarkChanged({i * 6, (i * 7) % 60, 2, 2});
    ASSERT_LE(t.DirtyRects().size(), static_cast<std::size_t>(PaintableTexture::kMaxDirtyRects));
    for (int i = 0; i < 40; ++i) {
        bool covered = false;
        for (const TexelRect& r : t.DirtyRects()) covered |= r.Contains(i * 6, (i * 7) % 60);
        EXPECT_TRUE(covered) << i;
    }
}

TEST(PaintableTexture, ClearRestoresOnlyWhatWasPainted) {
    PaintableTexture t = PlainTexture(64, 32);
    t.Clear();
    EXPECT_TRUE(t.DirtyRects().empty()) << "clearing an untouched texture uploads nothing";

    // A texel takes four bytes, so this zeroes the red of column 20 in rows 5 to 8. The loop
    // further down adds 3 to reach the alpha of column 40.
    for (int y = 5; y < 9; ++y) t.MutableRow(y)[20 * 4] = 0;
    t.MarkChanged({20, 5, 1, 4});
    for (int y = 20; y < 22; ++y) t.MutableRow(y)[40 * 4 + 3] = 0;
    t.MarkChanged({40, 20, 1, 2});
    EXPECT_FALSE(t.IsUntouched());
    (void)t.TakeDirtyRects();

    t.Clear();
    EXPECT_TRUE(t.IsUntouched());
    EXPECT_EQ(test::CountChanged(t), 0);
    const std::vector<TexelRect> rects = t.TakeDirtyRects();
    ASSERT_EQ(rects.size(), 1u);
    // Columns 20 to 40 and rows 5 to 21 give 21 by 17. The two separate marks come back as one
    // rectangle around both.
    EXPECT_EQ(rects[0], (TexelRect{20, 5, 21, 17}));  // the painted bounds, not the whole image
}

}  // namespace
}  // namespace velmora
