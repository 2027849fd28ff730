#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "test_sounds.h"

namespace velmora {
namespace {

// Every device in these tests runs on a clock the test moves by hand.
struct ManualClock {
    double now = 0.0;
    std::function<double()> Function() {
        return [this] { return now; };
    }
};

class AudioDeviceTest : public ::testing::Test {
  protected:
    // No test here may reach a real sound card; each chooses its driver.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    AudioDevice Open(AudioBackendKind backend, int voices = 8) {
        AudioDeviceDef def;
        def.backend = backend;
        def.voices = voices;
        def.clock = clock.Function();
        def.log = [this](std::string_view line) { log.emplace_back(line); };
        return AudioDevice::Open(def);
    }

    ManualClock clock;
    std::vector<std::string> log;
};

// The same script of plays, stops and clock steps reads the same on both backends: voices end
// on the device's clock, never on the sound card.
TEST_F(AudioDeviceTest, BothBackendsFollowTheSameTimeline) {
    const AudioClip half = test::SquareClip(44100, 22050, 1000);  // 0.5 s
    const AudioClip loop = test::SquareClip(22050, 5512, 1000);   // 0.25 s, repeated
    enum Op { Wait, PlayHalf, PlayLoop, StopLoop, ReplayEmitter };
    struct Step {
        double time;
        Op op;
        bool half, loop, emitter;  // expected IsPlaying after the step
    };
    const Step script[] = {
        {0.0, PlayHalf, true, false, false},       {0.49, Wait, true, false, false},
        {0.5, Wait, false, false, false},  // a clip is done exactly its length after it started
        {0.6, PlayLoop, false, true, false},       {30.0, Wait, false, true, false},
        {30.1, StopLoop, false, false, false},     {31.0, ReplayEmitter, false, false, true},
        {31.3, ReplayEmitter, false, false, true},  // restarts from the beginning...
        {31.7, Wait, false, false, true},           // ...so it still plays past 31.0 + 0.5
        {31.8, Wait, false, false, false},
    };
    for (AudioBackendKind backend : {AudioBackendKind::Null, AudioBackendKind::Sdl}) {
        SCOPED_TRACE(backend == AudioBackendKind::Null ? "null" : "sdl");
        clock.now = 0.0;
        AudioDevice device = Open(backend);
        EXPECT_EQ(device.DriverName(), backend == AudioBackendKind::Null ? "null" : "dummy");
        AudioEmitter emitter;
        emitter.clip = half;
        VoiceHandle halfVoice, loopVoice;
        for (const Step& step : script) {
            clock.now = step.time;
            switch (step.op) {
                case Wait:
                    break;
                case PlayHalf:
                    halfVoice = device.PlayClip(half);
                    break;
                case PlayLoop:
                    loopVoice = device.PlayClip(loop, {}, true);
                    break;
                case StopLoop:
                    device.Stop(loopVoice);
                    break;
                case ReplayEmitter: {
                    const VoiceHandle before = emitter.Voice();
                    emitter.Play(device);
                    EXPECT_FALSE(device.IsPlaying(before)) << "the first play's handle is stale";
                    break;
                }
            }
            EXPECT_EQ(device.IsPlaying(halfVoice), step.half) << "at " << step.time;
            EXPECT_EQ(device.IsPlaying(loopVoice), step.loop) << "at " << step.time;
            EXPECT_EQ(emitter.IsPlaying(device), step.emitter) << "at " << step.time;
        }
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

TEST_F(AudioDeviceTest, StaleHandlesNeverReachTheVoiceThatReplacedThem) {
    for (AudioBackendKind backend : {AudioBackendKind::Null, AudioBackendKind::Sdl}) {
        AudioDevice device = Open(backend, 2);
        const AudioClip clip = test::SquareClip(44100, 44100, 1000);
        const VoiceHandle first = device.PlayClip(clip);
        clock.now += 0.1;
        const VoiceHandle second = device.PlayClip(clip);
        clock.now += 0.1;
        const VoiceHandle third = device.PlayClip(clip);  // all voices busy: takes over the oldest
        EXPECT_EQ(third.index, first.index);
        EXPECT_FALSE(device.IsPlaying(first));
        device.Stop(first);  // stale: must not stop `third`
        EXPECT_TRUE(device.IsPlaying(third));
        EXPECT_TRUE(device.IsPlaying(second));
        EXPECT_EQ(device.PlayingCount(), 2);

        EXPECT_TRUE(device.PlayClip(AudioClip()).IsNull()) << "nothing to play, no voice";
        EXPECT_FALSE(device.IsPlaying(VoiceHandle{}));
        device.StopAll();
        EXPECT_EQ(device.PlayingCount(), 0);
    }
}

TEST_F(AudioDeviceTest, WithoutASoundDeviceItFallsBackToTheDummyDriverWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioDevice device = Open(AudioBackendKind::Sdl);
    EXPECT_EQ(device.DriverName(), "dummy");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("dummy"), std::string::npos) << log[0];
    EXPECT_TRUE(device.IsPlaying(device.PlayClip(test::SquareClip(44100, 4410, 1000))));

    // SDL_mixer is one device per process: a second one is silent, says so, and still keeps time.
    AudioDevice second = Open(AudioBackendKind::Sdl);
    EXPECT_EQ(second.DriverName(), "null");
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(second.IsPlaying(second.PlayClip(test::SquareClip(44100, 4410, 1000))));
}

}  // namespace
}  // namespace velmora
