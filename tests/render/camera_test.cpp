/*
 * Checks the camera's conversions between screen pixels, world points and rays, and that the GL
 * matrices agree with them. Most tests take a tilted, off-origin camera and run in both
 * projections, so a mistake in rotation, translation or either projection shows up. Screen points
 * carry pixels in x and y, counted from the bottom left, and in z the depth along the camera's
 * forward axis.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace velmora {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

RenderCamera TiltedCamera(Projection projection) {
    RenderCamera c;
    c.projection = projection;
    c.position = {0, -2.5f, -40.9f};
    // The right-hand factor acts first: pitch by -10 degrees about x, then yaw by 20 about y.
    // Swapping them would add roll.
    c.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                 glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0));
    c.fieldOfView = 60.0f;
    c.orthographicSize = 8.0f;
    c.viewport = {0, 0, 720, 1280};
    return c;
}

TEST(CameraTest, ScreenToWorldDepthIsMeasuredAlongForward) {
    for (Projection p : {Projection::Perspective, Projection::Orthographic}) {
        const RenderCamera c = TiltedCamera(p);
        // A corner pixel: its ray is long, but the point's depth along forward is still 20.
        const glm::vec3 w = ScreenToWorldPoint(c, {0.0f, 1280.0f, 20.0f});
        EXPECT_NEAR(glm::dot(w - c.position, c.Forward()), 20.0f, 1e-3f);
        if (p == Projection::Perspective) {
            EXPECT_GT(glm::length(w - c.position), 21.0f);
        }
    }
}

TEST(CameraTest, WorldToScreenInvertsScreenToWorld) {
    for (Projection p : {Projection::Perspective, Projection::Orthographic}) {
        const RenderCamera c = TiltedCamera(p);
        for (glm::vec3 s : {glm::vec3(360, 640, 20), glm::vec3(10, 1200, 5), glm::vec3(700, 3, 90)}) {
            // The tolerance is looser than the default because the values are pixels up to 1200,
            // where float rounding through both conversions is larger.
            ExpectNear(WorldToScreenPoint(c, ScreenToWorldPoint(c, s)), s, 2e-2f);
        }
    }
}

TEST(CameraTest, LeftHandedAxesLandWhereThePlayerSeesThem) {
    RenderCamera c;  // at the origin looking along +z
    c.viewport = {0, 0, 720, 1280};
    const glm::vec3 right = WorldToScreenPoint(c, {1, 0, 10});
    const glm::vec3 up = WorldToScreenPoint(c, {0, 1, 10});
    EXPECT_GT(right.x, 360.0f);
    EXPECT_GT(up.y, 640.0f);  // bottom-left origin: up is a larger y
    // The GL matrices agree: +x to the right of clip space, +z in front of the near plane.
    const glm::vec4 clip = ViewProjectionMatrix(c) * glm::vec4(1, 1, 10, 1);
    EXPECT_GT(clip.x / clip.w, 0.0f);
    EXPECT_GT(clip.y / clip.w, 0.0f);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
    // In a perspective projection w follows the depth in front of the eye, so a point behind has a
    // negative w. Dividing by it would mirror the point back into view, hence the check on w
    // itself.
    const glm::vec4 behind = ViewProjectionMatrix(c) * glm::vec4(0, 0, -10, 1);
    EXPECT_LT(behind.w, 0.0f);
}

TEST(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    RenderCamera c = TiltedCamera(Projection::Orthographic);
    const glm::vec3 bottom = ScreenToWorldPoint(c, {360, 0, 10});
    const glm::vec3 top = ScreenToWorldPoint(c, {360, 1280, 10});
    // A size of 8 gives a view 16 units high; the 720 by 1280 viewport then makes it 16 * 720 /
    // 1280 = 9 units wide.
    EXPECT_NEAR(glm::length(top - bottom), 16.0f, 1e-3f);
    const glm::vec3 left = ScreenToWorldPoint(c, {0, 640, 10});
    const glm::vec3 right = ScreenToWorldPoint(c, {720, 640, 10});
    EXPECT_NEAR(glm::length(right - left), 16.0f * 720.0f / 1280.0f, 1e-3f);
}

TEST(CameraTest, RayThroughTheCentrePixelIsTheForwardAxis) {
    for (Projection p : {Projection::Perspective, Projection::Orthographic}) {
        const RenderCamera c = TiltedCamera(p);
        const Ray r = ScreenPointToRay(c, {360, 640});
        ExpectNear(r.direction, c.Forward(), 1e-4f);
        // The origin sits on the camera's axis at the near plane.
        ExpectNear(r.origin, c.position + c.Forward() * c.nearClip, 1e-4f);
    }
}

TEST(CameraTest, ViewportOffsetShiftsPixelSpace) {
    RenderCamera c;
    c.viewport = {100, 200, 400, 400};
    // A point on the axis lands in the viewport's centre: 100 + 400 / 2 = 300 and 200 + 400 / 2 =
    // 400.
    const glm::vec3 s = WorldToScreenPoint(c, {0, 0, 10});
    EXPECT_NEAR(s.x, 300.0f, 1e-3f);
    EXPECT_NEAR(s.y, 400.0f, 1e-3f);
}

}  // namespace
}  // namespace velmora
