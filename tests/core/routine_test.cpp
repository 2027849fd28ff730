/*
 * Checks when coroutines owned by a behaviour are resumed, and what ends them early. Each routine
 * of Host awaits one kind of wait and then adds a word to the trace, so the trace tells which
 * waits have ended and in what order. StartCoroutine runs a routine up to its first wait, and
 * every later part needs a world.Step, which the fixture's Frames supplies. The last test covers
 * the world's wall-clock timers, which run plain callbacks without an owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"

using namespace velmora;

namespace {

class Host : public Behaviour {
    VELMORA_COMPONENT(Host, Behaviour)
  public:
    std::vector<std::string> trace;
    Routine Steps() {
        trace.push_back("first");
        co_await NextFrame{};
        trace.push_back("second");
        co_await WaitForSeconds{0.5f};
        trace.push_back("after game wait");
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        trace.push_back("real");
    }
    Routine Game(float s) {
        co_await WaitForSeconds{s};
        trace.push_back("game");
    }
    // Has no end of its own: it runs until its handle is stopped or its owner is hidden.
    Routine Frames() {
        for (;;) {
            co_await NextFrame{};
            trace.push_back("frame");
        }
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        trace.push_back("end");
    }
    Routine Immediate() {
        trace.push_back("ran");
        co_return;
    }
    // Takes a pointer because the handle exists only once StartCoroutine has returned. The wait on
    // the first line gives the caller time to store it; without that wait, *self would still be
    // empty at the stop.
    Routine StopsItself(RoutineHandle* self) {
        co_await NextFrame{};
        trace.push_back("before stop");
        StopCoroutine(*self);
        co_await NextFrame{};
        trace.push_back("never");
    }
};

struct RoutineTest : ::testing::Test {
    World world;
    Host* host = nullptr;
    void SetUp() override {
        world.log().SetEcho(false);
        host = world.CreateObject("host")->AddComponent<Host>();
    }
    // At the default step, n frames are n * 0.1 seconds, which is what the waits in the tests are
    // counted in.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenFrameThenGameSeconds) {
    host->StartCoroutine(host->Steps());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(host->trace.back(), "second");
    // The 0.5 s wait began in the frame that wrote "second", so four more frames bring it to 0.4 s
    // and the fifth ends it.
    Frames(4);  // 0.4 s: not yet
    EXPECT_EQ(host->trace.size(), 2u);
    Frames(1);
    EXPECT_EQ(host->trace.back(), "after game wait");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealOrFrameWaits) {
    host->StartCoroutine(host->Game(0.2f));
    host->StartCoroutine(host->Real(0.2f));
    RoutineHandle frames = host->StartCoroutine(host->Frames());
    world.time().timeScale = 0;
    // Half a second passes in real time, enough for the 0.2 s real wait, while game time stands
    // still at 0.
    Frames(5);
    EXPECT_EQ(std::count(host->trace.begin(), host->trace.end(), "frame"), 5);
    EXPECT_NE(std::find(host->trace.begin(), host->trace.end(), "real"), host->trace.end());
    EXPECT_EQ(std::find(host->trace.begin(), host->trace.end(), "game"), host->trace.end());
    EXPECT_EQ(world.time().time, 0.0);
    world.time().timeScale = 1;
    // The game wait kept its full 0.2 s through the freeze, so it needs two frames of 0.1 s.
    Frames(2);
    EXPECT_NE(std::find(host->trace.begin(), host->trace.end(), "game"), host->trace.end());
    host->StopCoroutine(frames);
    host->StopCoroutine(frames);  // stopping a stopped handle is harmless
    // An empty handle is accepted as well.
    host->StopCoroutine(RoutineHandle{});
}

TEST_F(RoutineTest, HidingTheOwnerStopsEveryRoutineAndShowingDoesNotResumeThem) {
    host->StartCoroutine(host->Frames());
    host->StartCoroutine(host->Game(1.0f));
    Frames(1);
    host->gameObject()->SetActive(false);
    EXPECT_EQ(world.routines().CountOwnedBy(host), 0u);
    host->gameObject()->SetActive(true);
    // Two seconds is longer than the 1 s wait, so both routines would have left a line had they
    // been resumed. The single "frame" dates from before the hiding.
    Frames(20);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"frame"}));
    // Starting on a hidden object is refused.
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->Frames()));
}

TEST_F(RoutineTest, ZeroWaitStillYieldsAFrameAndEndOfFrameRunsAfterTheFrame) {
    host->StartCoroutine(host->Game(0.0f));
    // A wait of zero does not end inside StartCoroutine; it takes the next step to resume it.
    EXPECT_TRUE(host->trace.empty());
    host->StartCoroutine(host->EndOfFrame());
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"game", "end"}));
    // With no wait in it, the routine finishes within the call, so the handle that comes back is
    // already that of a finished routine.
    RoutineHandle done = host->StartCoroutine(host->Immediate());
    EXPECT_FALSE(world.routines().IsRunning(done));
}

TEST_F(RoutineTest, ARoutineMayStopItselfMidStep) {
    RoutineHandle h;
    h = host->StartCoroutine(host->StopsItself(&h));
    Frames(3);
    // The stop comes while the routine itself is executing. It must not be resumed after its next
    // wait, which the missing "never" shows over three frames.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"before stop"}));
    EXPECT_FALSE(world.routines().IsRunning(h));
}

TEST(WallClockTimersTest, VirtualDelaysFireInOrderThroughTheMainThreadQueue) {
    World world;
    std::vector<int> fired;
    // The delays are given out of order, and the throwing one falls due between the other two.
    // Three steps of 0.1 s cover them all, so the result {1, 2} shows both the order by due time
    // and that the failure did not block the later callback.
    world.timers().After(0.2, [&] { fired.push_back(2); });
    world.timers().After(0.1, [&] { fired.push_back(1); });
    world.timers().After(0.15, [&] { throw std::runtime_error("boom"); });
    world.log().SetEcho(false);
    world.time().timeScale = 0;  // wall-clock delays ignore the time scale
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_TRUE(world.log().Contains("boom")) << "a failing callback is reported and others still run";
}

}  // namespace
