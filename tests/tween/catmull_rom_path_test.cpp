#include "engine/tween/catmull_rom_path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

TEST(CatmullRomPath, PassesThroughEveryPointInFull3D) {
    const std::vector<Vector3> points{{0, 0, 0}, {3, 4, 1}, {6, -2, 5}, {2, 1, 9}};
    CatmullRomPath path(points, 10);
    ASSERT_EQ(path.SectionCount(), 3);
    for (int s = 0; s < path.SectionCount(); ++s) {
        EXPECT_NEAR(Distance(path.Evaluate(s, 0.0f), points[s]), 0.0f, 1e-5f);
        EXPECT_NEAR(Distance(path.Evaluate(s, 1.0f), points[s + 1]), 0.0f, 1e-5f);
    }
    EXPECT_EQ(path.AtDistance(0.0f).position, points.front());
    EXPECT_EQ(path.AtDistance(path.Length() + 5.0f).position, points.back());
    // It leaves its first point heading for the second.
    EXPECT_LT(Angle(path.AtDistance(0.0f).direction, points[1] - points[0]), 1.0f);
}

TEST(CatmullRomPath, ResolutionIsSegmentsPerSection) {
    const std::vector<Vector3> points{{0, 0, 0}, {5, 0, 5}, {10, 0, 0}};
    // One segment per section measures the straight chords.
    EXPECT_NEAR(CatmullRomPath(points, 1).Length(), 2.0f * std::sqrt(50.0f), 1e-4f);
    float ten = CatmullRomPath(points, 10).Length();
    float fine = CatmullRomPath(points, 1000).Length();
    EXPECT_GT(ten, 2.0f * std::sqrt(50.0f));
    EXPECT_NEAR(ten, fine, fine * 0.005f);
    // Evenly spaced points on a line: a straight path, exactly as long as the line.
    EXPECT_NEAR(CatmullRomPath({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, 10).Length(), 4.0f, 1e-5f);
}

TEST(CatmullRomPath, EqualDistancesAreEqualSteps) {
    // Speed is even to within what the resolution can measure, and evener the finer it is.
    struct Case {
        int resolution;
        float tolerance;
    };
    for (Case c : {Case{10, 0.05f}, Case{100, 0.005f}}) {
        SCOPED_TRACE(c.resolution);
        CatmullRomPath path({{0, 0, 0}, {4, 3, 2}, {8, 1, 5}, {12, 4, 6}}, c.resolution);
        float step = path.Length() / 200.0f;
        Vector3 previous = path.AtDistance(0.0f).position;
        for (int i = 1; i <= 200; ++i) {
            Vector3 p = path.AtDistance(step * i).position;
            ASSERT_NEAR(Distance(p, previous), step, step * c.tolerance) << "step " << i;
            previous = p;
        }
    }
}

TEST(CatmullRomPath, DegeneratePathsStayPut) {
    CatmullRomPath empty({}, 10);
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.AtDistance(1.0f).position, kVectorZero);
    CatmullRomPath single({{1, 2, 3}}, 10);
    EXPECT_EQ(single.AtDistance(1.0f).position, Vector3(1, 2, 3));
    // Repeated points have no length and no direction, and no NaN.
    CatmullRomPath repeated({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0);
    CatmullRomPath::Sample s = repeated.AtDistance(0.5f);
    EXPECT_EQ(repeated.Length(), 0.0f);
    EXPECT_EQ(s.position, Vector3(1, 2, 3));
    EXPECT_EQ(s.direction, kVectorZero);
}

}  // namespace
}  // namespace velmora
