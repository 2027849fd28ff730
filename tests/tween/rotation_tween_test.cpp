#include <gtest/gtest.h>

#include "engine/tween/tween.h"

namespace velmora {
namespace {

struct Spinner {
    Quaternion rotation = kQuaternionIdentity;
    int completions = 0;
    TweenHandle Rotate(TweenManager& tweens, Vector3 euler, RotateMode mode, TweenDef def) {
        def.onComplete = [this] { ++completions; };
        return tweens.Rotate([this] { return rotation; }, [this](Quaternion q) { rotation = q; }, euler, mode,
                             def);
    }
};

void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(AngleBetween(actual, expected), 0.0f, 0.05f)
        << "got Euler " << EulerAngles(actual).x << ", " << EulerAngles(actual).y << ", "
        << EulerAngles(actual).z;
}

TEST(RotationTween, MayPass360FromIdentityIsOneFullTurnAtSpeed) {
    TweenManager tweens;
    Spinner s;
    // 360 degrees at 180 degrees per second: two seconds, passing every quarter on the way.
    s.Rotate(tweens, {0, 0, 360}, RotateMode::MayPass360,
             {.duration = 180.0f, .speedBased = true, .ease = Ease::Linear});
    for (float expectedZ : {90.0f, 180.0f, 270.0f}) {
        tweens.Update(0.5f, 0.5f);
        SCOPED_TRACE(expectedZ);
        ExpectSameRotation(s.rotation, Euler(0, 0, expectedZ));
    }
    EXPECT_EQ(s.completions, 0);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(s.completions, 1);
    ExpectSameRotation(s.rotation, kQuaternionIdentity);
}

TEST(RotationTween, ModesChooseTheWayRound) {
    struct Case {
        const char* name;
        RotateMode mode;
        Vector3 start, euler;
        Vector3 halfway, end;  // Euler angles
    };
    const Case cases[] = {
        // From yaw 350 to yaw 10: the short way crosses 0, the literal way swings back through 180.
        {"shortest path", RotateMode::ShortestPath, {0, 350, 0}, {0, 10, 0}, {0, 0, 0}, {0, 10, 0}},
        {"may pass 360", RotateMode::MayPass360, {0, 350, 0}, {0, 10, 0}, {0, 180, 0}, {0, 10, 0}},
        // A target of +-360 is no turn at all the short way.
        {"shortest path of a full turn",
         RotateMode::ShortestPath,
         {0, 30, 0},
         {0, 390, 0},
         {0, 30, 0},
         {0, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Spinner s;
        s.rotation = Euler(c.start);
        s.Rotate(tweens, c.euler, c.mode, {.duration = 1.0f, .ease = Ease::Linear});
        tweens.Update(0.5f, 0.5f);
        ExpectSameRotation(s.rotation, Euler(c.halfway));
        tweens.Update(0.5f, 0.5f);
        ExpectSameRotation(s.rotation, Euler(c.end));
    }
}

TEST(RotationTween, AddModesTurnAboutTheObjectsOrTheWorldsAxes) {
    // Pitched 90 degrees the object faces straight down with its up along world +z. An added yaw of 90
    // about its own up swings its face round that up; about the world's up it only rolls its up.
    const Quaternion pitched = Euler(90, 0, 0);
    const Vector3 down{0, -1, 0}, upZ{0, 0, 1};
    ASSERT_NEAR(Distance(Rotate(pitched, kVectorForward), down), 0.0f, 1e-5f);
    struct Case {
        const char* name;
        RotateMode mode;
        Vector3 forward, up;
    };
    for (Case c : {Case{"local", RotateMode::LocalAxisAdd, Rotate(AngleAxis(90, upZ), down), upZ},
                   Case{"world", RotateMode::WorldAxisAdd, down, Rotate(AngleAxis(90, kVectorUp), upZ)}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Spinner s;
        s.rotation = pitched;
        s.Rotate(tweens, {0, 90, 0}, c.mode, {.duration = 1.0f});
        tweens.Update(1.0f, 1.0f);
        EXPECT_NEAR(Distance(Rotate(s.rotation, kVectorForward), c.forward), 0.0f, 1e-4f);
        EXPECT_NEAR(Distance(Rotate(s.rotation, kVectorUp), c.up), 0.0f, 1e-4f);
    }
}

TEST(RotationTween, SpeedIsDegreesOfEulerChangePerSecond) {
    TweenManager tweens;
    Spinner s;
    s.rotation = Euler(0, 300, 0);
    // Shortest path from 300 to 30 is +90 degrees: 1.5 s at 60 degrees per second.
    s.Rotate(tweens, {0, 30, 0}, RotateMode::ShortestPath,
             {.duration = 60.0f, .speedBased = true, .ease = Ease::Linear});
    tweens.Update(0.75f, 0.75f);
    ExpectSameRotation(s.rotation, Euler(0, 345, 0));
    tweens.Update(0.7f, 0.7f);
    EXPECT_EQ(s.completions, 0);
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(s.completions, 1);
}

TEST(RotationTween, IncrementalSpinKeepsGoingAndAZeroSpinStops) {
    TweenManager tweens;
    Spinner spin;
    spin.rotation = Euler(0, 100, 0);
    // Shortest path to 190 is +90 per loop; incremental loops carry on past it.
    TweenHandle going = spin.Rotate(
        tweens, {0, 190, 0}, RotateMode::ShortestPath,
        {.duration = 1.0f, .ease = Ease::Linear, .loops = kInfiniteLoops, .loopType = LoopType::Incremental});
    Spinner still;
    // From yaw 0 the short way to 360 is no turn: an endless loop of it must end at once.
    TweenHandle stopped = still.Rotate(
        tweens, {0, 360, 0}, RotateMode::ShortestPath,
        {.duration = 5.0f, .speedBased = true, .loops = kInfiniteLoops, .loopType = LoopType::Incremental});
    tweens.Update(2.5f, 2.5f);
    ExpectSameRotation(spin.rotation, Euler(0, 325, 0));
    EXPECT_TRUE(tweens.IsActive(going));
    EXPECT_FALSE(tweens.IsActive(stopped));
    EXPECT_EQ(still.completions, 0);
}

}  // namespace
}  // namespace velmora
