// A blended painted surface leaves out the triangles over texels that are clear for good, and only
// those: every texel bilinear filtering can read for the triangle must be clear in the original.
#include "engine/scene/clear_triangles.h"

#include <gtest/gtest.h>

#include "engine/paint/paintable_texture.h"

namespace velmora {
namespace {

// A 16 x 8 texture, clear but for the texels listed (x, y): alpha 255 there.
PaintableTexture Texture(std::initializer_list<glm::ivec2> solid) {
    std::vector<std::uint8_t> rgba(16 * 8 * 4, 0);
    for (glm::ivec2 p : solid) rgba[static_cast<std::size_t>((p.y * 16 + p.x) * 4 + 3)] = 255;
    return PaintableTexture(16, 8, std::move(rgba));
}

// One triangle with the given uvs.
MeshData Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.uvs = {a, b, c};
    m.indices = {0, 1, 2};
    return m;
}

TEST(ClearTriangles, OnlyTrianglesWhoseWholeFootprintIsClearGo) {
    // Texel x covers u in [x / 16, (x + 1) / 16); a sample reads the texels whose centres are within
    // a texel of it.
    const struct {
        const char* what;
        std::initializer_list<glm::ivec2> solid;
        glm::vec2 lo, hi;
        bool kept;
    } cases[] = {
        {"all clear", {}, {0.25f, 0.25f}, {0.4f, 0.5f}, false},
        {"a solid texel under it", {{5, 3}}, {0.25f, 0.25f}, {0.4f, 0.5f}, true},
        {"a solid texel just beside it, read by filtering", {{3, 3}}, {0.25f, 0.25f}, {0.4f, 0.5f}, true},
        {"a solid texel two texels away", {{1, 3}}, {0.25f, 0.25f}, {0.4f, 0.5f}, false},
        {"a solid texel across the seam", {{15, 3}}, {0.0f, 0.25f}, {0.05f, 0.5f}, true},
        {"a solid texel across the seam, from uvs past 1", {{0, 3}}, {0.95f, 0.25f}, {1.0f, 0.5f}, true},
    };
    for (const auto& c : cases) {
        const PaintableTexture t = Texture(c.solid);
        const auto kept = WithoutClearTriangles(Triangle(c.lo, {c.hi.x, c.lo.y}, c.hi), t);
        EXPECT_EQ(!kept.has_value(), c.kept) << c.what;
        if (kept) {
            EXPECT_TRUE(kept->indices.empty()) << c.what;
        }
    }
}

TEST(ClearTriangles, TheOriginalDecidesNotWhatWasPaintedSince) {
    PaintableTexture t = Texture({{5, 3}});
    // The solid texel burnt clear: clearing the surface brings it back, so its triangle must stay.
    t.MutableRow(3)[5 * 4 + 3] = 0;
    t.MarkChanged({5, 3, 1, 1});
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
    m.uvs = {{0.25f, 0.25f}, {0.4f, 0.25f}, {0.4f, 0.5f},   // over the texel
             {0.75f, 0.75f}, {0.9f, 0.75f}, {0.9f, 0.9f}};  // over texels clear from the start
    m.indices = {0, 1, 2, 3, 4, 5};
    const auto kept = WithoutClearTriangles(m, t);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(kept->positions.size(), m.positions.size()) << "vertices stay, only triangles go";
}

}  // namespace
}  // namespace velmora
