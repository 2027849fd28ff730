// The sounds and music written by the build's sound generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_clip.h"

namespace velmora {
namespace {

// Loads each listed sound and checks its length, its peak and its end. The bounds are inclusive,
// and the loops flag picks the check for the end: a loop must join its own start, while a one-shot
// must fade to near silence.
TEST(GeneratedSounds, EveryFileIsAudibleUnclippedAndTheLoopsJoinWithoutAClick) {
    struct Case {
        const char* path;
        float minSeconds, maxSeconds;
        bool loops;
    };
    const Case cases[] = {
        {"Sounds/button_tick.wav", 0.02f, 0.2f, false},
        {"Sounds/soundlaser_charge.wav", 1.8f, 2.2f, false},
        {"Sounds/soundlaser_beam.wav", 1.0f, 4.0f, true},
        {"Sounds/explosion_small.wav", 0.5f, 2.0f, false},
        {"Sounds/explosion_big.wav", 1.5f, 4.0f, false},
        {"Sounds/explosion_electric.wav", 0.5f, 3.0f, false},
        {"Sounds/impact_rock.wav", 0.2f, 1.5f, false},
        {"Sounds/launch_rocket.wav", 0.8f, 3.0f, false},
        {"Sounds/thunder.wav", 2.0f, 6.0f, false},
        {"Sounds/planet_explosion.wav", 4.0f, 10.0f, false},
        {"AudioSources/Musics/home.wav", 30.0f, 60.0f, true},
        {"AudioSources/Musics/gameplay.wav", 30.0f, 60.0f, true},
        {"AudioSources/Musics/win.wav", 1.0f, 6.0f, false},
        {"AudioSources/Musics/lose.wav", 1.0f, 6.0f, false},
    };
    // The environment variable, when set, replaces the data folder of the build tree.
    const char* data = std::getenv("VELMORA_DATA");
    const std::filesystem::path root = data != nullptr ? data : VELMORA_BINARY_DIR "/data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = AudioClip::Load(root / c.path);
        ASSERT_TRUE(clip.Ok()) << clip.Error().What();
        // The step check below relies on a single channel, where neighbouring samples are
        // neighbouring moments.
        EXPECT_EQ(clip.Value().Channels(), 1);
        EXPECT_GE(clip.Value().Length(), c.minSeconds);
        EXPECT_LE(clip.Value().Length(), c.maxSeconds);
        const auto samples = clip.Value().Samples();
        int peak = 0, largestStep = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
            if (i > 0) {
                // The subtraction is done in int, so a jump from -20000 to 20000 gives 40000
                // instead of overflowing 16 bits.
                largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
            }
        }
        // The peak must lie between 8192 and 32766; a sample at either 16-bit limit counts as
        // clipped.
        EXPECT_GT(peak, 32767 / 4) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
        if (c.loops) {
            // Played round, the last sample runs into the first: that joint must be no bigger a
            // step than the sound takes anywhere inside itself.
            EXPECT_LE(std::abs(samples.back() - samples.front()), largestStep);
        } else {
            // 64 out of 32768 is about -54 dB, low enough for the cut to silence to pass unheard.
            EXPECT_LT(std::abs(static_cast<int>(samples.back())), 64) << "ends without a click";
        }
    }
}

}  // namespace
}  // namespace velmora
