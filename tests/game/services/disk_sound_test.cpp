// A sound played through the audio manager really reaches the output, at the level its channel's
// switch says: read back from SDL's disk driver.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "game/services/AudioConfig.h"
#include "sound_world.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kBufferBytes = 1024 * 2 * 2;  // the device's buffer: stereo, 16-bit

class DiskSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        output_ = folder_.Path() / "mixed.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer every millisecond: far faster than real time
        const fs::path built = VELMORA_BINARY_DIR "/data";
        for (const char* ext : {".json", ".wav"}) {
            const fs::path file = std::string(AudioConfig::Sound_buttonTick) + ext;
            fs::create_directories((folder_.Path() / file).parent_path());
            fs::copy_file(built / file, folder_.Path() / file, fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }

    [[nodiscard]] std::uintmax_t Written() const {
        std::error_code ec;
        const auto size = fs::file_size(output_, ec);
        return ec ? 0 : size;
    }
    // How far the file's size can trail what was mixed: the buffer being mixed, the one being
    // written and what the driver's stdio stream holds back (one block of the file system).
    [[nodiscard]] std::uintmax_t FileLag() const {
        struct stat st {};
        const std::uintmax_t block =
            ::stat(output_.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_blksize) : 64 * 1024;
        return 2 * kBufferBytes + block;
    }
    // Bounded, so a stuck driver fails instead of hanging; nothing here depends on how long it takes.
    void WaitFor(std::uintmax_t bytes) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Written() < bytes && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_GE(Written(), bytes) << "the disk driver stopped writing";
    }
    [[nodiscard]] int OutputPeak() const {
        std::ifstream in(output_, std::ios::binary);
        std::vector<std::int16_t> samples(Written() / sizeof(std::int16_t));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }

    test::TempFolder folder_;
    fs::path output_;
};

TEST_F(DiskSoundTest, APlayedSoundReachesTheOutputAtItsChannelsLevel) {
    struct Case {
        bool soundOn, musicOn;
        bool heard;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.soundOn << ", music " << c.musicOn);
        fs::remove(output_);
        int clipPeak = 0;
        {
            test::SoundWorld s(
                test::SoundWorldDef{.dataDir = folder_.Path(), .backend = AudioBackendKind::Sdl});
            ASSERT_EQ(s.device->DriverName(), "disk");
            s.audioMgr->SetSoundOn(c.soundOn);
            s.audioMgr->SetMusicOn(c.musicOn);
            s.audioMgr->PlaySound(AudioConfig::Sound_buttonTick, true);
            // Counted from when the voice has started (loading the sound takes as long as it takes,
            // and the driver writes silence meanwhile): every buffer mixed from here on has it in.
            const std::uintmax_t started = Written();
            AudioSource* tick = s.audioMgr->GetAudioSource(AudioConfig::Sound_buttonTick);
            ASSERT_NE(tick, nullptr);
            for (std::int16_t v : tick->clip->Samples())
                clipPeak = std::max(clipPeak, std::abs(static_cast<int>(v)));
            ASSERT_GT(clipPeak, 1000) << "the tick is not silence";
            const auto frames = static_cast<std::uintmax_t>(tick->length() * kRate);
            WaitFor(started + frames * 4 + FileLag());
        }  // closing the device flushes the file
        const int peak = OutputPeak();
        if (c.heard) {
            EXPECT_NEAR(peak, clipPeak, clipPeak / 50 + 2) << "full level: the clip as it was made";
        } else {
            EXPECT_EQ(peak, 0) << "switched off is silence";
        }
    }
}

}  // namespace
}  // namespace velmora
