// The lightning bolt: its shape between the two points, its forks, its fading and its drawing.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/fx/fx.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_renderer.h"

using namespace velmora;

namespace {

constexpr float kFrame = 1.0f / 90.0f;

// A world holding a single bolt component. The seed goes into the world's options, so a test can
// repeat a shape or ask for a different one. The bolt is created inside the world, so the pointer
// is good only as long as this struct lives.
struct BoltWorld {
    World world;
    LightningBolt* bolt = nullptr;
    explicit BoltWorld(std::uint64_t seed = 7) : world(WorldOptions{.seed = seed}) {
        world.log().SetEcho(false);
        bolt = world.CreateObject("Lightning")->AddComponent<LightningBolt>();
    }
};

// Distance from p to the segment a-b.
float OffLine(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    // Clamping t keeps the nearest point on the segment, so a point past an end is measured to
    // that end. For a = (0,0,0), b = (0,10,0) and p = (3,5,0), t is 50 / 100 = 0.5 and the
    // distance 3. a and b must differ, or the division is 0 / 0.
    float t = Clamp01(Dot(p - a, ab) / Dot(ab, ab));
    return Distance(p, a + ab * t);
}

TEST(LightningBoltTest, OneJaggedBoltRunsFromStartToEndWithForksOffItsBends) {
    BoltWorld w;
    LightningBolt& b = *w.bolt;
    b.segments = 10;
    b.branchChance = 1.0f;  // a fork at every inner bend
    b.branchSegments = 3;
    Vector3 start{0, 20, -5}, end{1, 2, -8};
    float length = Distance(start, end);

    b.CreateBolt(start, end);

    ASSERT_EQ(b.bolts().size(), 1u);
    const auto& strokes = b.bolts()[0].strokes;
    // Ten segments have eleven points, nine of them inner bends, and each bend carries a fork: one
    // main stroke and nine others. A fork of three segments has four points.
    ASSERT_EQ(strokes.size(), 1u + 9u);
    const auto& main = strokes[0];
    ASSERT_EQ(main.size(), 11u);
    EXPECT_EQ(main.front(), start);
    EXPECT_EQ(main.back(), end);
    float widest = 0.0f;
    for (const Vector3& p : main) {
        float off = OffLine(p, start, end);
        EXPECT_LE(off, b.jitter * length * 1.5f) << "a bend strays further than the bolt's jitter allows";
        widest = std::max(widest, off);
    }
    EXPECT_GT(widest, 0.01f * length) << "the bolt is jagged, not a straight line";
    for (size_t i = 1; i < strokes.size(); ++i) {
        ASSERT_EQ(strokes[i].size(), 4u);
        EXPECT_EQ(strokes[i].front(), main[i]) << "fork " << i << " leaves the main stroke at its bend";
        // A fork's tip lies at exactly its share of the bolt's length from the bend, however its
        // inner points are bent.
        EXPECT_NEAR(Distance(strokes[i].front(), strokes[i].back()), b.branchLength * length, 1e-3f * length);
    }

    // Without forks only the main stroke is drawn; a bolt of no length is still one (degenerate) bolt.
    b.branchChance = 0.0f;
    // No time has passed, so the new bolt joins the first one at index 1. Adding it may move the
    // stored bolts, so strokes and main must not be used from here on.
    b.CreateBolt(end, end);
    ASSERT_EQ(b.bolts().size(), 2u);
    EXPECT_EQ(b.bolts()[1].strokes.size(), 1u);
    for (const Vector3& p : b.bolts()[1].strokes[0]) EXPECT_EQ(p, end);
}

TEST(LightningBoltTest, TheSameSeedDrawsTheSameBolt) {
    BoltWorld a(42), b(42), c(43);
    // Each world draws from its own seed, so making one bolt does not disturb the next. The third
    // seed shows that the shape really depends on it.
    for (BoltWorld* w : {&a, &b, &c}) w->bolt->CreateBolt({0, 0, 0}, {0, 10, 0});
    EXPECT_EQ(a.bolt->bolts()[0].strokes, b.bolt->bolts()[0].strokes);
    EXPECT_NE(a.bolt->bolts()[0].strokes, c.bolt->bolts()[0].strokes);
}

TEST(LightningBoltTest, ABoltFadesOverItsLifeAndIsGoneAfterIt) {
    BoltWorld w;
    LightningBolt& b = *w.bolt;
    b.life = 0.2f;
    b.branchChance = 0.0f;
    b.CreateBolt({0, 0, 0}, {0, 5, 0});
    std::vector<LineItem> fresh = b.LineItems();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_FLOAT_EQ(fresh[0].startColor.a, b.color.a);
    EXPECT_FLOAT_EQ(fresh[0].startWidth, b.width);

    float lastAlpha = fresh[0].startColor.a;
    int framesShown = 0;
    // The count of 100 ends the loop should a bolt fail to expire.
    while (!b.bolts().empty() && framesShown < 100) {
        w.world.Step(kFrame);
        std::vector<LineItem> now = b.LineItems();
        // The lines can run out while the bolt is still listed, and now[0] must not be read then.
        // The extra step after the loop gives the bolt time to be dropped.
        if (now.empty()) break;
        EXPECT_LT(now[0].startColor.a, lastAlpha) << "the bolt dims every frame";
        lastAlpha = now[0].startColor.a;
        ++framesShown;
    }
    // 0.2 s at 90 frames a second: bright for the 17 frames before its life runs out.
    EXPECT_NEAR(framesShown, 17, 1);
    w.world.Step(kFrame);
    EXPECT_TRUE(b.bolts().empty()) << "a faded bolt is dropped";
    EXPECT_TRUE(b.LineItems().empty());
}

TEST(LightningBoltTest, ShownBoltsAreDrawnAndAHiddenBoltDrawsNothing) {
    BoltWorld w;
    std::unique_ptr<Renderer> renderer = CreateNullRenderer();
    SceneRenderer scene(w.world, *renderer);
    LightningBolt& b = *w.bolt;
    b.branchChance = 1.0f;
    b.segments = 4;
    b.CreateBolt({0, 0, 0}, {0, 5, 0});
    b.CreateBolt({0, 0, 0}, {3, 5, 0});
    scene.Render();
    // Four segments have three inner bends, so each bolt is a main stroke and three forks. A
    // stroke counts as one line however many points it has.
    EXPECT_EQ(renderer->LastFrameStats().lines, 2 * 4) << "every stroke of both bolts, forks included";

    b.gameObject()->SetActive(false);
    b.CreateBolt({0, 0, 0}, {0, 5, 0});
    scene.Render();
    EXPECT_EQ(renderer->LastFrameStats().lines, 0);
    b.gameObject()->SetActive(true);
    // Looked at before any further step, so the list cannot be empty merely because the bolts have
    // faded.
    EXPECT_TRUE(b.bolts().empty()) << "hiding ends the bolts on screen; none were made while hidden";
}

}  // namespace
