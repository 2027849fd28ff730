/*
 * Checks where UI rectangles land on screen and how the setters of a RectTransform share its
 * position and size. The first test turns the pixel rectangles from PlacementOf back into
 * reference units, so one table of expectations serves several window sizes. The second reads one
 * element's values directly.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_world.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Reference units of a placement's rectangle, measured from the layer's lower-left corner.
Rect Units(const UIPlacement& p, float screenHeight) {
    const Rect r = p.PixelRect();
    const float s = screenHeight / 2500.0f;
    return Rect{r.xMin / s, r.yMin / s, r.xMax / s, r.yMax / s};
}

// The tolerance absorbs float error from the trip through pixels, but not rounding to whole
// pixels: at 1280 high one pixel is almost 2 units.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.xMin, want.xMin, 0.05f) << what;
    EXPECT_NEAR(got.yMin, want.yMin, 0.05f) << what;
    EXPECT_NEAR(got.xMax, want.xMax, 0.05f) << what;
    EXPECT_NEAR(got.yMax, want.yMax, 0.05f) << what;
}

// The screen is 2500 units high whatever its pixels; its width follows the aspect. Anchors,
// pivots, offsets and scales nest the same way at every size.
TEST(UILayoutTest, RectanglesNestInReferenceUnitsAtEverySize) {
    // The first two sizes share an aspect, so both are 1406.25 units wide; the third is narrower,
    // about 1071.4 units.
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 1920}, std::pair{600, 1400}}) {
        UIWorld u(w, h);
        const float width = 2500.0f * static_cast<float>(w) / static_cast<float>(h);
        Canvas* layer = u.Layer("CanvasHome");
        RectTransform* panel = UIWorld::Element(layer->gameObject(), "panel", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                {100, -200}, {1000, 600});
        RectTransform* header =
            UIWorld::Element(panel->gameObject(), "header", {0, 1}, {1, 1}, {0, -20}, {-40, 100});
        // With the pivot on the top edge, the position of -20 puts that edge at cy + 300 - 20 and
        // the bottom 100 lower. The width is the panel's 1000 less 40.
        header->pivot = {0.5f, 1.0f};
        RectTransform* corner =
            UIWorld::Element(panel->gameObject(), "corner", {1, 0}, {1, 0}, {0, 0}, {50, 50});
        corner->pivot = {1, 0};
        RectTransform* scaled =
            UIWorld::Element(panel->gameObject(), "scaled", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        scaled->transform()->SetLocalScale({2, 0.5f, 1});
        // Centred 10 units in from its parent's lower-left corner, it spans 0 to 20 there; the
        // parent's scale turns that into 0 to 40 across and 0 to 10 up.
        RectTransform* inScaled =
            UIWorld::Element(scaled->gameObject(), "inner", {0, 0}, {0, 0}, {10, 10}, {20, 20});
        RectTransform* moved =
            UIWorld::Element(panel->gameObject(), "moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        moved->transform()->SetLocalPosition({30, -40, 0});
        RectTransform* stretched =
            UIWorld::Element(layer->gameObject(), "full", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        stretched->SetOffsetMin({30, 40});
        stretched->SetOffsetMax({-50, -60});

        const Vector2 screen{static_cast<float>(w), static_cast<float>(h)};
        const float cx = width / 2 + 100, cy = 1250 - 200;
        struct Case {
            const char* what;
            RectTransform* rt;
            Rect want;
        } cases[] = {
            {"centred panel", panel, {cx - 500, cy - 300, cx + 500, cy + 300}},
            {"header stretched along the top, inset", header, {cx - 480, cy + 180, cx + 480, cy + 280}},
            {"corner pivot", corner, {cx + 450, cy - 300, cx + 500, cy - 250}},
            {"scaled about its pivot", scaled, {cx - 200, cy - 25, cx + 200, cy + 25}},
            {"child of a scaled element", inScaled, {cx - 200 + 0, cy - 25 + 0, cx - 200 + 40, cy - 25 + 10}},
            {"offsets inset a stretched element", stretched, {30, 40, width - 50, 2500 - 60}},
            {"the local position moves it on", moved, {cx - 20, cy - 90, cx + 80, cy + 10}},
        };
        for (const Case& c : cases) {
            auto p = PlacementOf(*c.rt->gameObject(), screen);
            // Ends the test before an empty placement would be dereferenced.
            ASSERT_TRUE(p.has_value()) << c.what;
            ExpectRect(Units(*p, static_cast<float>(h)), c.want,
                       std::string(c.what) + " at " + std::to_string(w) + "x" + std::to_string(h));
        }
        EXPECT_EQ(stretched->offsetMin(), Vector2(30, 40));
        EXPECT_EQ(stretched->offsetMax(), Vector2(-50, -60));
    }
}

// Moving one corner leaves the other where it was; the anchored 3D position also sets the depth.
TEST(UILayoutTest, OffsetsMoveOneCornerAndAnchoredPositionMovesThePivot) {
    UIWorld u;
    Canvas* layer = u.Layer("L");
    RectTransform* rt =
        UIWorld::Element(layer->gameObject(), "e", {0.2f, 0.2f}, {0.8f, 0.8f}, {10, 20}, {100, 50});
    // Off the centre, the pivot splits the size unevenly: the offsets start at (-15, -17.5) and
    // (85, 32.5). Zeroing the lower one must change both the size, to (85, 32.5), and the
    // position, to (21.25, 24.375), for the upper one to stay.
    rt->pivot = {0.25f, 0.75f};
    const Vector2 max = rt->offsetMax();
    rt->SetOffsetMin({0, 0});
    EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rt->offsetMax(), max);
    rt->SetOffsetMax({0, 0});
    EXPECT_EQ(rt->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rt->sizeDelta, Vector2(0, 0));
    // Left in place, this (3, 4) would add to the anchored position, as it does for the moved
    // element above, so the 3D setter has to clear it.
    rt->transform()->SetLocalPosition({3, 4, 0});
    rt->SetAnchoredPosition3D({5, 6, 7});
    EXPECT_EQ(rt->anchoredPosition, Vector2(5, 6));
    EXPECT_EQ(rt->transform()->localPosition(), Vector3(0, 0, 7)) << "no other offset is left";
    EXPECT_EQ(rt->sizeDelta, Vector2(0, 0)) << "moving never resizes";
}

}  // namespace
