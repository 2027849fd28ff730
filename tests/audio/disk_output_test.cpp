// What the mixer actually sends to the sound card, read back from SDL's disk driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/audio.h"
#include "test_sounds.h"

namespace velmora {
namespace {

// One buffer is 512 frames of 4 bytes, 2048 bytes in all; the waits and margins below are counted
// in these.
constexpr int kBufferFrames = 512;
constexpr int kBufferBytes = kBufferFrames * 2 * 2;  // stereo, 16-bit
constexpr std::int16_t kAmplitude = 16000;

// Both groups start at 0 dB, so the output level depends on SoundVolume alone.
constexpr const char* kMixer = R"({"name": "Disk", "groups": [
    {"name": "Master"}, {"name": "Sound", "parent": "Master", "exposed": "SoundVolume"}]})";

// Sends SDL's output to a file through environment variables, so a test can count and inspect the
// mixed samples. The variables must be set before Open() is called, and ReadBack() belongs after
// the device is closed, when the file is complete.
class DiskOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = dir_.Path() / "mixed.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer every millisecond: far faster than real time
    }
    // The environment belongs to the process, so a later test would otherwise inherit the disk
    // driver.
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }

    AudioDevice Open() {
        AudioDeviceDef def;
        def.bufferFrames = kBufferFrames;
        // A fallback to another driver would leave the file without the expected samples, so a log
        // line already fails the test.
        def.log = [](std::string_view line) { ADD_FAILURE() << "unexpected fallback: " << line; };
        return AudioDevice::Open(def);
    }

    // Gives 0 while the file cannot be measured, for example before it exists, so WaitFor can poll
    // from the start.
    [[nodiscard]] std::uintmax_t Written() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_, ec);
        return ec ? 0 : size;
    }

    // Waits until the driver has written at least `bytes` (bounded, so a stuck driver fails
    // instead of hanging).
    void WaitFor(std::uintmax_t bytes) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Written() < bytes && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal failure here returns from WaitFor alone; the calling test carries on with its
        // next statement.
        ASSERT_GE(Written(), bytes) << "the disk driver stopped writing";
    }

    // The size is rounded down to whole 16-bit samples, which come back interleaved, left and
    // right in turn.
    [[nodiscard]] std::vector<std::int16_t> ReadBack() const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<std::int16_t> samples(Written() / sizeof(std::int16_t));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        return samples;
    }

    test::TempDir dir_;
    std::filesystem::path file_;
};

TEST_F(DiskOutputTest, APlayedClipReachesTheOutputAtItsGroupsLevel) {
    struct Case {
        float decibels;
        std::int16_t expected;
    };
    const Case cases[] = {{0.0f, kAmplitude}, {-6.0206f, kAmplitude / 2}, {-90.0f, 0}};
    const int frames = 4410;  // 0.1 s
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decibels);
        std::vector<std::int16_t> out;
        {
            // The mixer is declared before the device, so the device is destroyed first and the
            // groups its voices play through outlive it.
            AudioMixer mixer = std::move(AudioMixer::Parse(kMixer, "Disk.json").Value());
            ASSERT_TRUE(mixer.SetFloat("SoundVolume", c.decibels));
            AudioDevice device = Open();
            ASSERT_EQ(device.DriverName(), "disk");
            const std::uintmax_t before = Written();
            (void)device.PlayClip(test::SquareClip(44100, frames, kAmplitude), mixer.FindGroup("Sound"));
            // The clip takes 4410 * 4 = 17640 bytes, and eight more buffers (16384 bytes) leave
            // room for data mixed before the clip started and for its tail.
            WaitFor(before + frames * 4 + 8 * kBufferBytes);
        }  // closing the device flushes the file
        out = ReadBack();
        int loud = 0, peak = 0;
        for (std::int16_t s : out) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            // Zero samples are left out because the silence around the clip would otherwise count
            // as a match when the expected level is 0. At the other levels the count must be 4410
            // * 2 = 8820.
            loud += std::abs(std::abs(static_cast<int>(s)) - c.expected) <= 1 && s != 0;
        }
        EXPECT_NEAR(peak, c.expected, 1);
        EXPECT_EQ(loud, c.expected == 0 ? 0 : frames * 2) << "every frame of the clip, on both channels";
    }
}

TEST_F(DiskOutputTest, TurningAGroupDownSilencesVoicesAlreadyPlaying) {
    AudioMixer mixer = std::move(AudioMixer::Parse(kMixer, "Disk.json").Value());
    std::uintmax_t muted = 0;
    {
        AudioDevice device = Open();
        const std::uintmax_t before = Written();
        const VoiceHandle voice =
            device.PlayClip(test::SquareClip(44100, 2205, kAmplitude), mixer.FindGroup("Sound"), true);
        WaitFor(before + 8 * kBufferBytes);
        ASSERT_TRUE(mixer.SetFloat("SoundVolume", -90.0f));
        muted = Written();
        // Sixteen buffers are awaited but eight are skipped when checking, so at least eight
        // buffers recorded after the change remain to be examined.
        WaitFor(muted + 16 * kBufferBytes);
        EXPECT_TRUE(device.IsPlaying(voice)) << "a silent group still plays";
    }
    const std::vector<std::int16_t> out = ReadBack();
    const auto loud = [](std::int16_t s) { return s != 0; };
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), loud));
    // Allow what was already mixed or buffered when the level changed.
    const std::size_t settled = (muted + 8 * kBufferBytes) / sizeof(std::int16_t);
    // Without this check the range below could be empty, and none_of would pass without looking at
    // a sample.
    ASSERT_LT(settled, out.size());
    EXPECT_TRUE(std::none_of(out.begin() + static_cast<std::ptrdiff_t>(settled), out.end(), loud));
}

}  // namespace
}  // namespace velmora
