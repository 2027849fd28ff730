/*
 * Checks that WAV and Ogg files and raw sample arrays become 16-bit clips, and that bad input
 * comes back as an error. The file tests write their input into a temporary folder with the
 * helpers of test_sounds.h, load it through AudioClip::Load and compare rate, channels, length and
 * sample levels. Ok() is asserted before Value() or Error() is read from a load, so a wrong
 * outcome ends that test at once.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "test_sounds.h"

namespace velmora {
namespace {

TEST(AudioClip, LoadsEveryWavEncodingAsSixteenBitSamples) {
    struct Case {
        test::WavEncoding encoding;
        int tolerance;  // the 8-bit file can only be that close
    };
    // At level 0.5 the 8-bit writer stores 192 and 65 around a centre of 128. Scaled by 256 that
    // is 16384 and -16128, so the negative half is 256 away from -16384 and needs the wide
    // tolerance.
    const Case cases[] = {{test::WavEncoding::Signed16, 1},
                          {test::WavEncoding::Unsigned8, 300},
                          {test::WavEncoding::Float32, 1}};
    test::TempDir dir;
    for (const Case& c : cases) {
        const auto path = dir.Path() / "square.wav";
        test::WriteSquareWav(path, c.encoding, 22050, 11025, 0.5f);
        auto clip = AudioClip::Load(path);
        ASSERT_TRUE(clip.Ok()) << clip.Error().What();
        EXPECT_EQ(clip.Value().Frequency(), 22050);
        EXPECT_EQ(clip.Value().Channels(), 1);
        EXPECT_EQ(clip.Value().Frames(), 11025);
        EXPECT_FLOAT_EQ(clip.Value().Length(), 0.5f);
        const auto samples = clip.Value().Samples();
        EXPECT_NEAR(samples[0], 16384, c.tolerance);
        // The square wave changes sign every 50 frames, so sample 50 is the first of the negative
        // half.
        EXPECT_NEAR(samples[50], -16384, c.tolerance);
    }
}

TEST(AudioClip, LoadsOggVorbis) {
    test::TempDir dir;
    const auto path = dir.Path() / "tone.ogg";
    test::WriteToneOgg(path, 44100, 22050);
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip.Ok()) << clip.Error().What();
    EXPECT_EQ(clip.Value().Frequency(), 44100);
    EXPECT_EQ(clip.Value().Channels(), 1);
    EXPECT_NEAR(clip.Value().Length(), 0.5f, 0.01f);
    const auto samples = clip.Value().Samples();
    const auto peak = *std::max_element(samples.begin(), samples.end());
    // Vorbis is lossy, so the peak of the 0.5 sine may miss 16384 by about ten percent.
    EXPECT_NEAR(peak, 16384, 1600) << "the tone keeps its level through the codec";
}

TEST(AudioClip, BadFilesAreErrorsThatNameTheFile) {
    test::TempDir dir;
    const auto text = dir.Path() / "notes.txt";
    std::ofstream(text) << "not a sound";
    const auto truncated = dir.Path() / "truncated.wav";
    std::ofstream(truncated, std::ios::binary) << "RIFF\x10\0\0\0WAVE";
    const auto badOgg = dir.Path() / "bad.ogg";
    std::ofstream(badOgg, std::ios::binary) << "OggS garbage";
    const std::filesystem::path missing = dir.Path() / "Sounds" / "missing.wav";

    for (const auto& path : {missing, text, truncated, badOgg}) {
        auto clip = AudioClip::Load(path);
        ASSERT_FALSE(clip.Ok()) << path;
        EXPECT_EQ(clip.Error().file, path.string());
        EXPECT_FALSE(clip.Error().message.empty());
    }
}

TEST(AudioClip, MadeFromSamplesChecksItsShape) {
    // Three samples cannot be split into whole stereo frames.
    EXPECT_FALSE(AudioClip::FromSamples("odd", {1, 2, 3}, 44100, 2).Ok());
    EXPECT_FALSE(AudioClip::FromSamples("rate", {1, 2}, 0, 1).Ok());
    EXPECT_FALSE(AudioClip::FromSamples("channels", {1, 2}, 44100, 0).Ok());
    // 8820 samples over 2 channels are 4410 frames, which last 0.1 s at 44100 Hz.
    auto stereo = AudioClip::FromSamples("stereo", std::vector<std::int16_t>(8820), 44100, 2);
    ASSERT_TRUE(stereo.Ok());
    EXPECT_FLOAT_EQ(stereo.Value().Length(), 0.1f);
    EXPECT_EQ(AudioClip().Length(), 0.0f);
}

}  // namespace
}  // namespace velmora
