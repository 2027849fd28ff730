/*
 * Checks the round mark that a sphere painter leaves on a planet's texture: its shape, the
 * rectangles it reports for upload, and how it follows the sphere's transform. Targets are either
 * passed with the hit or registered with AddTarget beforehand, and both ways are used here.
 * HandleHitPoint returns how many targets were hit, while the texture tells what was really
 * painted, so the tests usually look at both. Expected geometry comes from the shared helpers,
 * which measure every texel's distance to the hit.
 */
#include "engine/paint/sphere_painter.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "paint_test_util.h"

namespace velmora {
namespace {

using test::CountChanged;
using test::ExpectRoundMark;
using test::InwardRotation;
using test::PlainTexture;

constexpr float kPlanetRadius = 8.3f;

// One hit to try. `dir` needn't have unit length, as the test normalizes it before scaling by the
// planet's radius and `depth`.
struct MarkCase {
    const char* name;
    glm::vec3 dir;  // towards the hit from the centre
    float depth;    // hit distance from the centre, in sphere radii
    float radius;
    float hardness;
};

// Laser, shock wave and explosion sizes, at ordinary places, across the u seam and over the poles,
// with hits on, just above and below the surface (drilled hits mark from inside).
TEST(SpherePainter, MarkCoversTheSphereWithinItsRadiusAndNoFurther) {
    const MarkCase cases[] = {
        {"laser", {0.3f, 0.2f, 0.9f}, 1.0f, 1.1f, 1.0f},
        {"laser shape size, soft", {-0.7f, -0.4f, 0.2f}, 1.0f, 1.2f, 0.0f},
        {"shock wave", {0.9f, 0.1f, -0.3f}, 1.0f, 2.6f, 0.6f},
        {"small and soft", {0.1f, 0.8f, 0.3f}, 1.0f, 0.6f, 0.2f},
        {"across the seam", {0.02f, -0.1f, -1.0f}, 1.0f, 1.5f, 1.0f},
        {"over the north pole", {0.0f, 1.0f, 0.0f}, 1.0f, 1.1f, 1.0f},
        {"near the south pole and seam", {-0.05f, -1.0f, -0.08f}, 1.0f, 2.0f, 0.5f},
        {"drilled below the surface", {0.5f, -0.5f, 0.5f}, 0.95f, 1.4f, 1.0f},
        {"above the surface", {-0.4f, 0.3f, 0.8f}, 1.05f, 1.3f, 0.8f},
    };
    for (const MarkCase& c : cases) {
        PaintableTexture texture = PlainTexture(384, 192);
        SpherePainter painter;
        painter.radius = c.radius;
        painter.hardness = c.hardness;
        // A depth of 0.95 puts the hit 0.415 units under the surface, and 1.05 puts it as far
        // above. Both offsets are below 0.4 of the mark's radius (0.415 / 1.4 and 0.415 / 1.3), so
        // some surface still falls in the zone that must be open.
        const glm::vec3 hit = glm::normalize(c.dir) * kPlanetRadius * c.depth;
        const PaintTarget target{&texture, glm::mat4(1.0f), kPlanetRadius};
        EXPECT_EQ(painter.HandleHitPoint(false, 0, 0.0f, 0, hit, InwardRotation(hit), {&target, 1}), 1)
            << c.name;
        ExpectRoundMark(texture, kPlanetRadius, hit, c.radius, c.name);
    }
}

TEST(SpherePainter, PressureNeverFadesTheMark) {
    // Two equal textures take the same hit, with pressure 0 on one and 1 on the other, so any
    // difference would have to come from the pressure.
    PaintableTexture none = PlainTexture(256, 128), full = PlainTexture(256, 128);
    SpherePainter painter;
    painter.radius = 1.1f;
    const glm::vec3 hit = glm::normalize(glm::vec3(1, 1, 1)) * kPlanetRadius;
    const PaintTarget a{&none, glm::mat4(1.0f), kPlanetRadius}, b{&full, glm::mat4(1.0f), kPlanetRadius};
    painter.HandleHitPoint(false, 0, 0.0f, 0, hit, InwardRotation(hit), {&a, 1});
    painter.HandleHitPoint(false, 0, 1.0f, 0, hit, InwardRotation(hit), {&b, 1});
    // Without this check, two unpainted textures would compare equal and the test would prove
    // nothing.
    ASSERT_GT(CountChanged(none), 0);
    EXPECT_TRUE(std::equal(none.Pixels().begin(), none.Pixels().end(), full.Pixels().begin()));
}

TEST(SpherePainter, KeepsRadiusAndHardnessForLaterHits) {
    PaintableTexture texture = PlainTexture(512, 256);
    SpherePainterDef def;
    def.radius = 0.5f;
    SpherePainter painter(def);
    painter.AddTarget({&texture, glm::mat4(1.0f), kPlanetRadius});
    // The public fields are changed after construction, as a caller would between shots. The 0.5
    // given in the definition must neither limit the next hits nor return after the first.
    painter.radius = 2.5f;
    painter.hardness = 0.3f;
    const glm::vec3 first = glm::vec3(0, 0, 1) * kPlanetRadius, second = glm::vec3(1, 0, 0) * kPlanetRadius;
    painter.HandleHitPoint(false, 0, 0.0f, 0, first, InwardRotation(first));
    painter.HandleHitPoint(false, 0, 0.0f, 0, second, InwardRotation(second));
    EXPECT_FLOAT_EQ(painter.radius, 2.5f);
    EXPECT_FLOAT_EQ(painter.hardness, 0.3f);

    // The second mark reaches past the constructed radius, out to the kept one.
    float farthest = 0.0f;
    // The two hits are 8.3 * sqrt(2), about 11.7 units apart. Texels of the first mark would be
    // measured at roughly that distance and spoil the maximum, so the scan skips their columns.
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 320; x < texture.Width(); ++x)  // clear of the first mark
            if (test::Changed(texture, x, y))
                farthest =
                    std::max(farthest, glm::distance(test::TexelPoint(texture, x, y, kPlanetRadius), second));
    // The farthest changed texel must lie between 2.0 and 2.5. The constructed radius of 0.5 can't
    // reach the lower bound, and the kept radius sets the upper one.
    EXPECT_GT(farthest, 2.0f);
    EXPECT_LT(farthest, 2.5f);
}

TEST(SpherePainter, DirtyRectsBoundTheChangeTightlyAndSplitAtTheSeam) {
    struct Case {
        const char* name;
        glm::vec3 dir;
        std::size_t rects;
    };
    // A mark on the seam touches both the left and the right edge of the image, and one rectangle
    // around it would span the full width, so two are expected. A mark over the pole goes all the
    // way round, and one rectangle fits it.
    const Case cases[] = {
        {"front", {0.2f, 0.3f, 1.0f}, 1}, {"seam", {0.0f, 0.2f, -1.0f}, 2}, {"pole", {0, 1, 0}, 1}};
    for (const Case& c : cases) {
        PaintableTexture texture = PlainTexture(512, 256);
        SpherePainter painter;
        painter.radius = 1.1f;
        const glm::vec3 hit = glm::normalize(c.dir) * kPlanetRadius;
        const PaintTarget target{&texture, glm::mat4(1.0f), kPlanetRadius};
        painter.HandleHitPoint(false, 0, 0.0f, 0, hit, InwardRotation(hit), {&target, 1});
        const std::vector<TexelRect> rects = texture.TakeDirtyRects();
        ASSERT_EQ(rects.size(), c.rects) << c.name;
        long long area = 0;
        for (const TexelRect& r : rects) {
            area += r.Area();
            // Tight: every edge of the rectangle holds a changed texel.
            bool left = false, right = false, top = false, bottom = false;
            // Bottom() and Right() are one past the last row and column, hence the - 1 when
            // looking at the far edges.
            for (int y = r.y; y < r.Bottom(); ++y) {
                left |= test::Changed(texture, r.x, y);
                right |= test::Changed(texture, r.Right() - 1, y);
            }
            for (int x = r.x; x < r.Right(); ++x) {
                top |= test::Changed(texture, x, r.y);
                bottom |= test::Changed(texture, x, r.Bottom() - 1);
            }
            EXPECT_TRUE(left && right && top && bottom) << c.name;
        }
        // The limit is an eighth of the image, 16384 of its 131072 texels, summed over the
        // rectangles of the mark.
        EXPECT_LT(area, 512LL * 256 / 8) << c.name << ": a mark must not re-upload the texture";
        // The check above shows that the rectangles aren't too large; this one shows that they
        // aren't too small. A changed texel outside them would never be uploaded.
        for (int y = 0; y < texture.Height(); ++y) {
            for (int x = 0; x < texture.Width(); ++x) {
                if (!test::Changed(texture, x, y)) continue;
                bool inside = false;
                for (const TexelRect& r : rects) inside |= r.Contains(x, y);
                ASSERT_TRUE(inside) << c.name << ": changed texel " << x << "," << y
                                    << " outside the dirty rects";
            }
        }
    }
}

TEST(SpherePainter, FollowsTheSpheresPlacementInTheWorld) {
    struct Case {
        const char* name;
        glm::mat4 localToWorld;
        float localRadius;
        float scale;
    };
    const glm::mat4 I(1.0f);
    // In all three cases the sphere has a radius of 8.3 in the world, split differently between
    // localRadius and scale. In the last one a point is scaled first, then turned, then moved,
    // because the rightmost matrix applies first.
    const Case cases[] = {
        {"moved far away", glm::translate(I, glm::vec3(500, 500, 500)), kPlanetRadius, 1.0f},
        {"unit sphere scaled up", glm::scale(I, glm::vec3(kPlanetRadius)), 1.0f, kPlanetRadius},
        {"turned and scaled like a surface",
         glm::scale(
             glm::rotate(glm::translate(I, glm::vec3(0, 2, 0)), glm::radians(-90.0f), glm::vec3(1, 0, 0)),
             glm::vec3(2.0f)),
         kPlanetRadius / 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        PaintableTexture texture = PlainTexture(384, 192);
        SpherePainter painter;
        painter.radius = 1.5f;  // world units
        // The target is registered with the identity and placed afterwards, so the mark lands
        // correctly only if SetTargetTransform replaces the first placement.
        painter.AddTarget({&texture, I, c.localRadius});
        ASSERT_TRUE(painter.SetTargetTransform(&texture, c.localToWorld));

        const glm::vec3 localHit = glm::normalize(glm::vec3(0.3f, 0.6f, 0.7f)) * c.localRadius;
        const glm::vec3 worldHit = glm::vec3(c.localToWorld * glm::vec4(localHit, 1.0f));
        // The fourth column of the matrix is where the local origin lands. The inward rotation
        // needs the offset from that centre, since the world position alone points the wrong way
        // once the sphere has moved.
        const glm::vec3 centre = glm::vec3(c.localToWorld[3]);
        EXPECT_EQ(painter.HandleHitPoint(false, 0, 0.0f, 0, worldHit, InwardRotation(worldHit - centre)), 1);
        // The check runs in local space, so the world radius is divided by the scale: 1.5 becomes
        // 0.75 on the sphere scaled by 2, and about 0.18 on the unit sphere scaled by 8.3.
        ExpectRoundMark(texture, c.localRadius, localHit, painter.radius / c.scale, c.name);
    }

    // A shot at the empty place where the planet used to be marks nothing.
    PaintableTexture texture = PlainTexture(128, 64);
    SpherePainter painter;
    // The sphere now sits some 866 units from the origin, while the shot lands where its surface
    // would be if it were still there.
    painter.AddTarget({&texture, glm::translate(I, glm::vec3(500, 500, 500)), kPlanetRadius});
    const glm::vec3 hit(0, 0, kPlanetRadius);
    EXPECT_EQ(painter.HandleHitPoint(false, 0, 0.0f, 0, hit, InwardRotation(hit)), 0);
    EXPECT_TRUE(texture.IsUntouched());
}

TEST(SpherePainter, PreviewAndMissesChangeNothing) {
    PaintableTexture texture = PlainTexture(128, 64);
    SpherePainter painter;
    painter.radius = 1.0f;
    painter.AddTarget({&texture, glm::mat4(1.0f), kPlanetRadius});
    // With a radius of 1, these points miss by a little: one is 1.01 above the surface, the other
    // 8.3 - 7.2 = 1.1 below it.
    const glm::vec3 onSurface(0, 0, kPlanetRadius), tooHigh(0, 0, kPlanetRadius + 1.01f), tooDeep(0, 0, 7.2f);
    // A preview still reports the target it would hit, so the result is 1 although no texel may
    // change.
    EXPECT_EQ(painter.HandleHitPoint(true, 0, 0.0f, 0, onSurface, InwardRotation(onSurface)), 1);
    EXPECT_EQ(painter.HandleHitPoint(false, 0, 0.0f, 0, tooHigh, InwardRotation(tooHigh)), 0);
    EXPECT_EQ(painter.HandleHitPoint(false, 0, 0.0f, 0, tooDeep, InwardRotation(tooDeep)), 0);
    // A radius of zero counts as a miss even for a hit exactly on the surface.
    painter.radius = 0.0f;
    EXPECT_EQ(painter.HandleHitPoint(false, 0, 0.0f, 0, onSurface, InwardRotation(onSurface)), 0);
    EXPECT_TRUE(texture.IsUntouched());
    EXPECT_TRUE(texture.DirtyRects().empty());
}

TEST(SpherePainter, ClearUndoesEveryMark) {
    PaintableTexture texture = PlainTexture(256, 128);
    SpherePainter painter;
    painter.AddTarget({&texture, glm::mat4(1.0f), kPlanetRadius});
    painter.radius = 1.8f;
    // The three directions cover the seam, the north pole and an ordinary place. Each is hit three
    // times, so clearing must also undo texels that were burnt repeatedly.
    for (const glm::vec3 d : {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, -0.5f, 0.3f)}) {
        const glm::vec3 hit = glm::normalize(d) * kPlanetRadius;
        for (int i = 0; i < 3; ++i) painter.HandleHitPoint(false, 0, 0.0f, 0, hit, InwardRotation(hit));
    }
    // The copy has to be taken before Clear. It keeps the painted pixels next to the originals,
    // which is how the loop below still knows which texels had changed.
    PaintableTexture painted = texture;
    (void)texture.TakeDirtyRects();

    texture.Clear();
    EXPECT_TRUE(texture.IsUntouched());
    EXPECT_EQ(CountChanged(texture), 0);
    // The upload after clearing covers every texel the marks had changed.
    const std::vector<TexelRect> rects = texture.TakeDirtyRects();
    for (int y = 0; y < painted.Height(); ++y) {
        for (int x = 0; x < painted.Width(); ++x) {
            if (!test::Changed(painted, x, y)) continue;
            bool inside = false;
            for (const TexelRect& r : rects) inside |= r.Contains(x, y);
            ASSERT_TRUE(inside) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace velmora
