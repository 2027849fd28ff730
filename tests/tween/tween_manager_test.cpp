/*
 * Exercises TweenManager on plain floats, ints, a colour and a quaternion, with no scene objects.
 * A Probe supplies the getter, the setter and the counting callbacks; a test hands these to To,
 * steps Update and compares the value, the counters and the handle's state. Expected numbers
 * follow from elapsed time over duration, put through the ease. The callbacks point at the test's
 * locals, so those must stay alive and in place for as long as Update can reach them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace velmora {
namespace {

// A float the tests tween, with the callbacks it saw.
struct Probe {
    float value = 0.0f;
    int updates = 0;
    int completions = 0;
    // The getter and setter capture the probe's address, so a probe must not move or die while a
    // tween may still call them.
    std::function<float()> Get() {
        return [this] { return value; };
    }
    std::function<void(float)> Set() {
        return [this](float v) { value = v; };
    }
    // Overwrites both callbacks, so a test that needs its own must assign it to the def this
    // returns.
    TweenDef Def(TweenDef def) {
        def.onUpdate = [this] { ++updates; };
        def.onComplete = [this] { ++completions; };
        return def;
    }
};

// Game time and real time advance alike here, so it makes no difference which of the two a tween
// follows.
void Advance(TweenManager& tweens, int frames, float dt) {
    for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
}

TEST(TweenManager, SpeedBasedDurationComesFromTheStartValue) {
    TweenManager tweens;
    Probe p;
    p.value = 2.0f;
    // 2 -> 12 at 5 units/s is 2 s; linear, so halfway after 1 s.
    TweenHandle h = tweens.To(p.Get(), p.Set(), 12.0f,
                              p.Def({.duration = 5.0f, .speedBased = true, .ease = Ease::Linear}));
    // Eight steps make 1 s, and 2 + 10 * 0.5 = 7. Seven more reach 1.875 s, just short of the end;
    // the last two go past it to 2.125 s, where the value must be exactly 12 and not beyond. 0.125
    // is a power of two, so the summed times carry no rounding error.
    Advance(tweens, 8, 0.125f);
    EXPECT_NEAR(p.value, 7.0f, 1e-4f);
    Advance(tweens, 7, 0.125f);
    EXPECT_TRUE(tweens.IsActive(h));
    EXPECT_EQ(p.completions, 0);
    Advance(tweens, 2, 0.125f);
    EXPECT_FALSE(tweens.IsActive(h));
    EXPECT_EQ(p.completions, 1);
    EXPECT_EQ(p.value, 12.0f);
}

TEST(TweenManager, DefaultEaseIsOutQuadAndBuiltInEasesHitTheirEnds) {
    struct Case {
        Ease ease;
        float half;
    };
    // The sine values come from 45 degrees: 1 - cos is 0.29289 and sin is 0.70711. Out-quad at one
    // half is 1 - 0.5 * 0.5 = 0.75.
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InSine, 0.29289f}, Case{Ease::OutSine, 0.70711f},
                   Case{Ease::InOutSine, 0.5f}, Case{Ease::OutQuad, 0.75f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-4f);
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
    }
    TweenManager tweens;
    Probe p;
    // No ease is given, so 0.75 at half time reveals the default; a linear tween would stand at
    // 0.5.
    tweens.To(p.Get(), p.Set(), 1.0f, TweenDef{.duration = 2.0f});
    tweens.Update(1.0f, 1.0f);
    EXPECT_NEAR(p.value, 0.75f, 1e-5f);
}

TEST(TweenManager, ZeroLengthFinishesOnItsFirstUpdateEvenWhenLoopingForever) {
    struct Case {
        const char* name;
        int loops;
        LoopType loopType;
        int completions;
    };
    // Start and target are both 4, so the speed-based length is 0 s. A finite tween completes once
    // however many loops it has; an endless one has no last loop, so it ends without its
    // completion callback.
    for (Case c : {Case{"once", 1, LoopType::Restart, 1}, Case{"three loops", 3, LoopType::Incremental, 1},
                   Case{"endless restart", kInfiniteLoops, LoopType::Restart, 0},
                   Case{"endless incremental", kInfiniteLoops, LoopType::Incremental, 0}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Probe p;
        p.value = 4.0f;
        TweenHandle h = tweens.To(
            p.Get(), p.Set(), 4.0f,
            p.Def({.duration = 3.0f, .speedBased = true, .loops = c.loops, .loopType = c.loopType}));
        tweens.Update(0.01f, 0.01f);
        EXPECT_FALSE(tweens.IsActive(h));
        EXPECT_EQ(p.completions, c.completions);
        EXPECT_EQ(p.updates, 1);
        EXPECT_EQ(p.value, 4.0f);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST(TweenManager, LoopsRestartOrIncrement) {
    struct Case {
        const char* name;
        int loops;
        LoopType loopType;
        // Values after 1.5 s and 3.25 s. An incremental loop starts where the previous one ended,
        // giving 1 + 0.5 = 1.5, while a restart gives 0.5 again. Three loops are over at 3 s, so
        // those rows already hold their final 1 or 3 at 3.25 s.
        float at1_5, at3_25;
        int completions;
    };
    for (Case c : {Case{"endless restart", kInfiniteLoops, LoopType::Restart, 0.5f, 0.25f, 0},
                   Case{"endless incremental", kInfiniteLoops, LoopType::Incremental, 1.5f, 3.25f, 0},
                   Case{"three restarts", 3, LoopType::Restart, 0.5f, 1.0f, 1},
                   Case{"three increments", 3, LoopType::Incremental, 1.5f, 3.0f, 1}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Probe p;
        tweens.To(p.Get(), p.Set(), 1.0f,
                  p.Def({.duration = 1.0f, .ease = Ease::Linear, .loops = c.loops, .loopType = c.loopType}));
        Advance(tweens, 6, 0.25f);
        EXPECT_NEAR(p.value, c.at1_5, 1e-5f);
        Advance(tweens, 7, 0.25f);
        EXPECT_NEAR(p.value, c.at3_25, 1e-5f);
        // A frame long enough to cover many loops lands in the right place without stepping each loop.
        Advance(tweens, 1, 1000.0f);
        // The finite tweens ended before the long frame, so it must not complete them a second
        // time, and the endless ones must still be active after it.
        EXPECT_EQ(p.completions, c.completions);
        EXPECT_EQ(tweens.ActiveCount(), c.completions == 0 ? 1 : 0);
    }
}

TEST(TweenManager, KillStopsWhereItIsWithoutCompleting) {
    struct Case {
        const char* name;
        bool byTarget;
    };
    for (Case c : {Case{"by handle", false}, Case{"by target", true}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        // Only the addresses matter: they are the keys by which KillTarget picks its tweens.
        int target = 0, other = 0;
        Probe p, q;
        TweenHandle h = tweens.To(p.Get(), p.Set(), 10.0f,
                                  p.Def({.target = &target, .duration = 1.0f, .ease = Ease::Linear}));
        tweens.To(q.Get(), q.Set(), 10.0f, q.Def({.target = &other, .duration = 1.0f, .ease = Ease::Linear}));
        tweens.Update(0.5f, 0.5f);
        if (c.byTarget) {
            EXPECT_EQ(tweens.KillTarget(&target), 1);
        } else {
            EXPECT_TRUE(tweens.Kill(h));
        }
        EXPECT_FALSE(tweens.IsActive(h));
        tweens.Update(1.0f, 1.0f);
        EXPECT_FLOAT_EQ(p.value, 5.0f);
        EXPECT_EQ(p.completions, 0);
        EXPECT_EQ(q.completions, 1);
        EXPECT_FALSE(tweens.Kill(h));
        EXPECT_EQ(tweens.KillTarget(&target), 0);
    }
}

TEST(TweenManager, StaleHandleNeverKillsTheTweenReusingItsSlot) {
    TweenManager tweens;
    Probe p, q;
    TweenHandle old = tweens.To(p.Get(), p.Set(), 1.0f, p.Def({.duration = 0.5f}));
    tweens.Update(1.0f, 1.0f);
    // The slot is free only once the first tween has ended, so the reuse asserted below depends on
    // this.
    ASSERT_EQ(p.completions, 1);
    TweenHandle fresh = tweens.To(q.Get(), q.Set(), 1.0f, q.Def({.duration = 1.0f}));
    ASSERT_EQ(fresh.index, old.index);  // the slot was reused, so only the generation tells them apart
    EXPECT_FALSE(tweens.Kill(old));
    EXPECT_FALSE(tweens.IsActive(old));
    EXPECT_TRUE(tweens.IsActive(fresh));
    EXPECT_FALSE(tweens.Kill(TweenHandle{}));
}

TEST(TweenManager, DelayReadsTheStartWhenItEnds) {
    TweenManager tweens;
    Probe p;
    std::vector<float> seenInUpdate;
    TweenDef def{.duration = 1.0f, .delay = 1.0f, .ease = Ease::Linear};
    def.onUpdate = [&] { seenInUpdate.push_back(p.value); };
    tweens.To(p.Get(), p.Set(), 10.0f, def);
    tweens.Update(0.5f, 0.5f);
    p.value = 6.0f;  // moved by someone else while the tween waits
    // This step uses up the delay with nothing left over. The tween reads 6 as its start and runs
    // at time zero, so the value stays 6 while the update callback already fires once.
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(p.value, 6.0f);
    // Halfway from 6 to 10 is 8; a start read when the tween was created would give 5.
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(p.value, 8.0f, 1e-5f);
    // The update callback runs only once the tween runs, and sees the value already changed.
    EXPECT_EQ(seenInUpdate, (std::vector<float>{6.0f, p.value}));

    // A speed-based tween measures its distance from the start read after the delay, too.
    Probe s;
    tweens.To(s.Get(), s.Set(), 10.0f,
              s.Def({.duration = 2.0f, .speedBased = true, .delay = 1.0f, .ease = Ease::Linear}));
    tweens.Update(0.5f, 0.5f);
    s.value = 8.0f;
    // Measured from the old start of 0, the tween would last 5 s and stand at only 8.2 here.
    Advance(tweens, 2, 0.5f);  // delay over, then 0.5 s of the 1 s it takes from 8 to 10
    EXPECT_NEAR(s.value, 9.0f, 1e-5f);
    EXPECT_EQ(s.completions, 0);
}

TEST(TweenManager, CallbacksMayKillAndCreateTweensOnTheirOwnTarget) {
    TweenManager tweens;
    int target = 0;
    Probe first, sibling, later;
    // The tweens hold the address of their probe, so each probe has its own heap allocation, which
    // stays put when the vector grows.
    std::vector<std::unique_ptr<Probe>> successors;
    TweenHandle firstHandle;

    TweenDef def = first.Def({.target = &target, .duration = 0.5f});
    // Replaces the counting callback that Def installed, hence the increment by hand.
    def.onComplete = [&] {
        ++first.completions;
        // Its own handle is already finished: killing it is a no-op.
        EXPECT_FALSE(tweens.Kill(firstHandle));
        EXPECT_EQ(tweens.KillTarget(&target), 1);  // the sibling, further down this frame's list
        // Enough new tweens to make the manager's storage grow under the running update.
        for (int i = 0; i < 64; ++i) {
            successors.push_back(std::make_unique<Probe>());
            Probe& s = *successors.back();
            tweens.To(s.Get(), s.Set(), 1.0f, s.Def({.target = &target, .duration = 1.0f}));
        }
    };
    firstHandle = tweens.To(first.Get(), first.Set(), 1.0f, def);
    tweens.To(sibling.Get(), sibling.Set(), 1.0f, sibling.Def({.target = &target, .duration = 2.0f}));
    // This one has no target, so KillTarget passes it by. It comes after the tween whose callback
    // kills and creates others, and must still get its single update in that same frame.
    TweenHandle laterHandle = tweens.To(later.Get(), later.Set(), 1.0f, later.Def({.duration = 2.0f}));

    tweens.Update(0.75f, 0.75f);
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(first.value, 1.0f);
    EXPECT_EQ(sibling.updates, 0);  // killed before its turn came
    EXPECT_EQ(sibling.completions, 0);
    EXPECT_EQ(later.updates, 1);
    EXPECT_TRUE(tweens.IsActive(laterHandle));
    // Tweens created during the update start moving on the next one.
    EXPECT_EQ(successors.front()->updates, 0);
    // Only the 64 successors are left on the target: the first tween has completed and the sibling
    // was killed.
    EXPECT_EQ(tweens.CountOnTarget(&target), 64);

    tweens.Update(1.0f, 1.0f);
    for (const auto& s : successors) EXPECT_EQ(s->completions, 1);
    EXPECT_EQ(tweens.CountOnTarget(&target), 0);
}

TEST(TweenManager, TweenOnADeadTargetEndsSilently) {
    TweenManager tweens;
    Probe p, q;
    bool alive = true;
    TweenDef def = p.Def({.duration = 1.0f, .ease = Ease::Linear});
    def.isAlive = [&] { return alive; };
    TweenHandle h = tweens.To(p.Get(), p.Set(), 1.0f, def);
    tweens.Update(0.5f, 0.5f);
    alive = false;
    // IsActive turns false as soon as isAlive does, before another Update has run.
    EXPECT_FALSE(tweens.IsActive(h));
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(p.completions, 0);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // Destroyed by its own last update callback: the completion must not run on the dead object.
    bool qAlive = true;
    TweenDef last{.duration = 0.5f};
    last.isAlive = [&] { return qAlive; };
    last.onUpdate = [&] { qAlive = false; };
    last.onComplete = [&] { ++q.completions; };
    tweens.To(q.Get(), q.Set(), 1.0f, last);
    // The step is longer than the tween, so its first update is also its last. onUpdate clears
    // qAlive before the completion is due, so isAlive has to be asked again between the two
    // callbacks.
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(q.completions, 0);
}

TEST(TweenManager, GameTimeFreezesUnlessTheTweenRunsOnRealTime) {
    TweenManager tweens;
    Probe game, real;
    tweens.To(game.Get(), game.Set(), 1.0f, TweenDef{.duration = 1.0f, .ease = Ease::Linear});
    tweens.To(real.Get(), real.Set(), 1.0f,
              TweenDef{.duration = 1.0f, .ease = Ease::Linear, .unscaledTime = true});
    // The first argument drives the ordinary tween, the second the one with unscaledTime.
    tweens.Update(0.0f, 0.25f);  // paused: game time stands still
    EXPECT_EQ(game.value, 0.0f);
    EXPECT_FLOAT_EQ(real.value, 0.25f);
}

TEST(TweenManager, ValueTypesInterpolate) {
    TweenManager tweens;
    int alpha = 255;
    tweens.To<int>([&] { return alpha; }, [&](int v) { alpha = v; }, 30,
                   TweenDef{.duration = 1.0f, .ease = Ease::Linear});
    int half = 0;
    tweens.To<int>([&] { return half; }, [&](int v) { half = v; }, 5,
                   TweenDef{.duration = 1.0f, .ease = Ease::Linear});
    Color color{0, 0, 0, 0};
    tweens.To<Color>([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0, 1},
                     TweenDef{.duration = 1.0f, .ease = Ease::Linear});
    Quaternion q = kQuaternionIdentity;
    tweens.To<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, Euler(0, 90, 0),
                          TweenDef{.duration = 1.0f, .ease = Ease::Linear});
    tweens.Update(0.5f, 0.5f);
    // Rounding halves upward would give 143 here and 3 below.
    EXPECT_EQ(alpha, 142);  // 142.5 rounds to the even neighbour
    EXPECT_EQ(half, 2);     // 2.5 likewise
    EXPECT_FLOAT_EQ(color.g, 0.25f);
    EXPECT_NEAR(AngleBetween(q, Euler(0, 45, 0)), 0.0f, 0.05f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(alpha, 30);
    EXPECT_NEAR(AngleBetween(q, Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST(TweenManager, CurveEaseFollowsTheAuthoredCurve) {
    TweenManager tweens;
    Probe p;
    // Overshoots to 1.5 halfway, then settles on 1.
    AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    tweens.To(p.Get(), p.Set(), 12.0f, p.Def({.duration = 2.0f, .ease = Ease::Curve, .curve = curve}));
    tweens.Update(1.0f, 1.0f);
    // 12 * 1.5 = 18: the curve's output is not clamped to 1, so the value passes its target before
    // coming back to it.
    EXPECT_NEAR(p.value, 18.0f, 1e-4f);
    tweens.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.value, 12.0f);
    EXPECT_EQ(p.completions, 1);
}

}  // namespace
}  // namespace velmora
