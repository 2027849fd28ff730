/*
 * Tests the home screen's planet carousel in a headless game. Each test boots to the home screen,
 * moves the carousel by calling SlidePlanet or by pointer events, and lets game time pass before
 * it looks at the current index, the visible surfaces and their places and scales. The index
 * changes as soon as a slide starts while the planets arrive only at its end, so checks of the
 * final layout must wait longer than kSlideTime.
 */
#include <gtest/gtest.h>

#include "engine/input/pointer_over_ui.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The last of the nine indices, and so the left neighbour of planet 0 across the wrap.
constexpr int kVenus = 8;

// Indices come out in ascending order, so the lists they are compared with must be sorted too.
// activeSelf reads the object's own flag and takes no account of its parents.
std::vector<int> Shown(PlanetGame& g) {
    std::vector<int> out;
    for (int i = 0; i < g.pm().SurfaceCount(); ++i)
        if (g.surface(i).gameObject()->activeSelf()) out.push_back(i);
    return out;
}

// Compares the distance between the points, not each axis, with a tolerance of 0.001.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST(CarouselTest, HomeShowsOnlyTheCurrentPlanetSpinningWithTheVolumeHidden) {
    PlanetGame g(PlanetGame::Headless("carousel_home"));
    ASSERT_TRUE(g.BootToHome());
    PlanetMgr& pm = g.pm();
    EXPECT_EQ(g.world().time().targetFrameRate, 90);
    EXPECT_EQ(pm.SurfaceCount(), 9);
    EXPECT_EQ(pm.MaxPlanet(), 9);
    EXPECT_EQ(Shown(g), std::vector<int>{0});
    EXPECT_FALSE(pm.targetVolumeGenerator->gameObject()->activeSelf());
    EXPECT_TRUE(pm.go_core_fake->activeSelf());
    ASSERT_TRUE(pm.trPointSpawnWeapon);
    EXPECT_EQ(pm.trPointSpawnWeapon->transform().parent(), pm.maincam->transform());
    Quaternion before = g.surface(0).localRotation();
    g.Seconds(1.0f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // below 0.99999 means a turn of more than about half a degree. The absolute value is needed
    // because q and -q are the same rotation.
    EXPECT_LT(std::fabs(glm::dot(before, g.surface(0).localRotation())), 0.99999f) << "the planet spins";
    ExpectNear(g.surface(0).position(), pm.posCenter, "the centred planet stays put while it spins");
}

// Forward brings the left neighbour (one index down) to the centre, with wrap-around at both ends.
TEST(CarouselTest, SlidingWrapsAroundAndEndsWithTheNewPlanetCentred) {
    struct Case {
        int from;
        bool forward;
        int to;
    } cases[] = {{0, true, kVenus}, {kVenus, false, 0}, {4, true, 3}, {4, false, 5}};
    PlanetGame g(PlanetGame::Headless("carousel_wrap"));
    ASSERT_TRUE(g.BootToHome());
    PlanetMgr& pm = g.pm();
    std::vector<bool> told;
    pm.onSlidePlanet = [&](bool forward) { told.push_back(forward); };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.from) + (c.forward ? " forward" : " backward");
        // All cases share one game, so the start is set by hand. SlidePlanet must then hide what
        // the last case left showing: planet 0 is still in the centre when the case from 4 begins.
        pm.currentPlanet = c.from;
        pm.SlidePlanet(c.forward, false);
        EXPECT_EQ(pm.currentPlanet, c.to) << what;
        EXPECT_TRUE(pm.isSlidingPlanet) << what;
        // Sorted to match Shown: sliding from 0 to 8 and from 8 to 0 both give {0, 8}.
        std::vector<int> both{std::min(c.from, c.to), std::max(c.from, c.to)};
        EXPECT_EQ(Shown(g), both) << what;
        g.Seconds(PlanetMgr::kSlideTime + 0.05f);
        EXPECT_FALSE(pm.isSlidingPlanet) << what;
        ExpectNear(g.surface(c.to).localPosition(), pm.posCenter, what + ": new centre");
        ExpectNear(g.surface(c.to).localScale(), pm.scalePlanetCenter, what + ": new centre's scale");
        // The old planet leaves on the side opposite to the one the new planet came from: forward
        // brings one in from the left and sends the old one right.
        ExpectNear(g.surface(c.from).localPosition(), c.forward ? pm.posRight : pm.posLeft,
                   what + ": old centre");
        ExpectNear(g.surface(c.from).localScale(), pm.scalePlanetLeftRight, what + ": old centre's scale");
    }
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false})) << "the home screen hears of every slide";
}

// 1500 pixels of drag are a whole slide: 300 px (0.2) springs back, 400 px (0.27) slides.
TEST(CarouselTest, DragsShorterThanTheThresholdSnapBackLongerOnesSlide) {
    struct Case {
        float dx;
        int expected;
    } cases[] = {{300, 0}, {-300, 0}, {400, kVenus}, {-400, 1}};
    for (const Case& c : cases) {
        std::string what = "drag " + std::to_string(static_cast<int>(c.dx)) + " px";
        // A new game for each case, so every drag starts from planet 0.
        PlanetGame g(PlanetGame::Headless("carousel_drag"));
        ASSERT_TRUE(g.BootToHome());
        PlanetMgr& pm = g.pm();
        Vector2 from{360, 600};
        Vector2 to = from + Vector2{c.dx, 0};
        g.Event(InputEventKind::PointerDown, from.x, from.y);
        EXPECT_EQ(Shown(g), (std::vector<int>{0, 1, kVenus}))
            << what << ": both neighbours come in at the press";
        g.Event(InputEventKind::PointerMove, to.x, to.y);
        // Mid-drag the centre has gone part of the way to the side the pointer went.
        float t = std::fabs(c.dx) / PlanetMgr::kDragPixels;
        // A drag of 300 px gives t = 0.2, which puts the centre planet a fifth of the way to
        // posRight.
        Vector3 side = c.dx > 0 ? pm.posRight : pm.posLeft;
        ExpectNear(g.surface(0).position(), Lerp(pm.posCenter, side, t), what + ": centre mid-drag");
        ExpectNear(g.surface(0).localScale(), Lerp(pm.scalePlanetCenter, pm.scalePlanetLeftRight, t),
                   what + ": centre's scale mid-drag");
        g.Event(InputEventKind::PointerUp, to.x, to.y);
        g.Seconds(PlanetMgr::kSlideTime + 0.05f);
        EXPECT_EQ(pm.currentPlanet, c.expected) << what;
        ExpectNear(g.surface(c.expected).position(), pm.posCenter, what + ": centred planet");
        ExpectNear(g.surface(c.expected).localScale(), pm.scalePlanetCenter,
                   what + ": centred planet's scale");
        EXPECT_FALSE(pm.isSlidingPlanet) << what;
    }
}

TEST(CarouselTest, APressOverTheUIOrDuringASlideStartsNoDrag) {
    // Declared before the game and so destroyed after it, since the world is given only its
    // address.
    PointerOverUI ui;
    bool overUI = true;
    // The query reads overUI by reference, so changing the variable later changes the answer
    // without a new query.
    ui.SetQuery([&](int) { return overUI; });
    PlanetGame g(PlanetGame::Headless("carousel_ui"));
    ASSERT_TRUE(g.BootToHome());
    g.world().SetService<PointerOverUI>(&ui);
    PlanetMgr& pm = g.pm();
    // 400 px is enough to slide when nothing is in the way, so staying on planet 0 shows that the
    // press was ignored.
    g.Drag({360, 600}, {760, 600});
    g.Seconds(0.4f);
    EXPECT_EQ(pm.currentPlanet, 0) << "the drag began on a button";
    EXPECT_EQ(Shown(g), std::vector<int>{0});

    overUI = false;
    pm.SlidePlanet(true, false);
    g.Drag({360, 600}, {760, 600}, 2);  // all within the 0.25 s slide
    g.Seconds(0.4f);
    // Had the drag counted as well, a second forward slide would have gone on to planet 7.
    EXPECT_EQ(pm.currentPlanet, kVenus) << "only the arrow's slide happened";
    g.world().SetService<PointerOverUI>(nullptr);
}

}  // namespace
