// The thunder weapon's series of bolts: one every 0.03 s of game time for the series' length.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/weapons/ThunderLightning.h"

using namespace velmora;

namespace {

// About 0.011 s, so the 0.03 s between bolts falls between frames and not on one.
constexpr float kFrame = 1.0f / 90.0f;

// A world with the thunder component and nothing else of the game. Each test case makes its own,
// so bolts do not add up from one case to the next.
struct ThunderWorld {
    World world;
    ThunderLightning* thunder = nullptr;
    ThunderWorld() {
        world.log().SetEcho(false);
        thunder = world.CreateObject("thunderWeapon")->AddComponent<ThunderLightning>();
        thunder->life = 100.0f;  // keep every bolt on screen so the series can be counted
    }
    void Seconds(float s) {
        // The small margin keeps a rounding error in the summed time from adding a frame.
        double until = world.time().time + s;
        while (world.time().time + 1e-6 < until) world.Step(kFrame);
    }
};

TEST(ThunderLightningTest, ASeriesMakesOneBoltPerStepOfItsTime) {
    struct Case {
        float time;
        // A bolt falls at 0, 0.03, 0.06 and so on while that is less than the time: 0.1 gives 0,
        // 0.03, 0.06 and 0.09, so four, while 0.03 gives only the one at 0.
        size_t bolts;
    } cases[] = {{0.2f, 7}, {0.03f, 1}, {0.0f, 0}, {0.1f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ThunderWorld w;
        Vector3 start{0, 12, -20}, end{0, 0, -8};
        w.thunder->ActiveLightningInTime(c.time, start, end);
        EXPECT_EQ(w.thunder->bolts().size(), c.bolts > 0 ? 1u : 0u) << "the first bolt strikes at once";
        // Five frames, about 0.056 s: past the second bolt at 0.03 but short of the third at 0.06.
        w.Seconds(0.05f);
        EXPECT_EQ(w.thunder->bolts().size(), std::min<size_t>(c.bolts, 2)) << "one more every 0.03 s";
        w.Seconds(0.5f);
        ASSERT_EQ(w.thunder->bolts().size(), c.bolts);
        for (const auto& bolt : w.thunder->bolts()) {
            EXPECT_EQ(bolt.strokes[0].front(), start);
            EXPECT_EQ(bolt.strokes[0].back(), end);
        }
    }
}

TEST(ThunderLightningTest, ANewSeriesReplacesTheOneStillRunning) {
    ThunderWorld w;
    ThunderLightning& t = *w.thunder;
    t.ActiveLightningInTime(0.2f, {0, 10, 0}, {0, 0, 0});
    while (t.bolts().size() < 3) w.world.Step(kFrame);
    Vector3 elsewhere{5, 0, 0};
    // The first series had four of its seven bolts still to come; if it ran on, the count would
    // reach eight.
    t.ActiveLightningInTime(0.03f, {5, 10, 0}, elsewhere);
    w.Seconds(0.5f);
    ASSERT_EQ(t.bolts().size(), 4u) << "three of the first series, then the single bolt of the second";
    EXPECT_EQ(t.bolts().back().strokes[0].back(), elsewhere);

    // The series runs on the component: while its object is hidden there is none.
    t.gameObject()->SetActive(false);
    // The object is shown again before the wait, so a series that was merely held back would
    // appear. The four earlier bolts must be gone too, although their life is 100.
    t.ActiveLightningInTime(0.2f, {0, 10, 0}, {0, 0, 0});
    t.gameObject()->SetActive(true);
    w.Seconds(0.5f);
    EXPECT_TRUE(t.bolts().empty());
}

}  // namespace
