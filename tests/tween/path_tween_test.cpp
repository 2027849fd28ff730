#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/tween/tween.h"

namespace velmora {
namespace {

struct Mover {
    Vector3 position{0, 0, 0};
    Quaternion rotation = kQuaternionIdentity;
    int completions = 0;

    TweenHandle Path(TweenManager& tweens, std::vector<Vector3> waypoints, PathDef path, TweenDef def) {
        path.getRotation = [this] { return rotation; };
        path.setRotation = [this](Quaternion q) { rotation = q; };
        def.onComplete = [this] { ++completions; };
        return tweens.Path([this] { return position; }, [this](Vector3 p) { position = p; },
                           std::move(waypoints), path, def);
    }
};

TEST(PathTween, StartsWhereTheObjectIsAndRunsAtPathLengthOverSpeed) {
    TweenManager tweens;
    Mover m;
    m.position = {0, 0, -2};
    // Evenly spaced points on a line make a straight path of length 4: 2 s at 2 units per second.
    m.Path(tweens, {{0, 0, 0}, {0, 0, 2}}, {}, {.duration = 2.0f, .speedBased = true, .ease = Ease::Linear});
    tweens.Update(1.0f, 1.0f);
    EXPECT_NEAR(Distance(m.position, {0, 0, 0}), 0.0f, 1e-4f);
    tweens.Update(0.9f, 0.9f);
    EXPECT_EQ(m.completions, 0);
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(m.completions, 1);
    EXPECT_EQ(m.position, Vector3(0, 0, 2));
}

TEST(PathTween, FacesAlongThePath) {
    struct Case {
        const char* name;
        Vector3 modelForward;
        Quaternion startRotation;
        std::optional<Vector3> up;
        Vector3 expectedUp;
    };
    const Quaternion upsideDown = Euler(0, 0, 180);
    const Case cases[] = {
        {"model faces +z", {0, 0, 1}, kQuaternionIdentity, std::nullopt, {0, 1, 0}},
        {"model faces -x", {-1, 0, 0}, kQuaternionIdentity, std::nullopt, {0, 1, 0}},
        // Rolled over before the flight: the roll carries through, unless a fixed up is asked for.
        {"rolled, own up", {0, 0, 1}, upsideDown, std::nullopt, {0, -1, 0}},
        {"rolled, world up", {0, 0, 1}, upsideDown, Vector3{0, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Mover m;
        m.rotation = c.startRotation;
        // An arch over the x-z plane that also climbs: a full 3D path.
        m.Path(tweens, {{5, 2, 5}, {10, 0, 0}, {10, 0, -5}},
               {.orientToPath = true, .modelForward = c.modelForward, .up = c.up},
               {.duration = 2.0f, .ease = Ease::Linear});
        std::vector<Vector3> positions{m.position};
        std::vector<Quaternion> rotations{m.rotation};
        for (int frame = 0; frame < 199; ++frame) {
            tweens.Update(0.01f, 0.01f);
            positions.push_back(m.position);
            rotations.push_back(m.rotation);
        }
        // The way it travels at a frame is the chord from the frame before to the frame after.
        for (size_t i = 1; i + 1 < positions.size(); ++i) {
            Vector3 travel = positions[i + 1] - positions[i - 1];
            ASSERT_LT(Angle(Rotate(rotations[i], c.modelForward), travel), 1.0f) << "frame " << i;
            // With a flat-ish path the up stays on the chosen side.
            ASSERT_GT(Dot(Rotate(rotations[i], kVectorUp), c.expectedUp), 0.8f) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace velmora
