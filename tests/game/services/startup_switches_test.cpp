// The player's sound and music switches, stored in one run, are what the mixer follows from the
// start of the next run with the same profile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app/GameApp.h"
#include "engine/storage/storage.h"
#include "game/services/AudioConfig.h"
#include "game/services/AudioMgr.h"
#include "game/services/PrefsMgr.h"
#include "game/shell/GameMgr.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

Options Headless(const fs::path& profile, std::int64_t frames) {
    Options o;
    o.headless = true;
    o.frames = frames;
    o.profileDir = profile.string();
    o.dataDir = VELMORA_BINARY_DIR "/data";
    return o;
}

TEST(StartupSwitchesTest, StoredSwitchesReachTheMixerAtTheNextStartUp) {
    enum class How { Untouched, SettingsSwitch, StoredDirectly };
    struct Case {
        const char* what;
        How how;
        const char* key;
        int value;  // for the settings switch: 0 off, 1 on
        float sound, music;
    };
    const Case cases[] = {
        {"a fresh profile plays both", How::Untouched, "", 0, 0.0f, 0.0f},
        {"sound switched off", How::SettingsSwitch, "SoundOn", 0, -90.0f, 0.0f},
        {"music switched off", How::SettingsSwitch, "MusicOn", 0, 0.0f, -90.0f},
        {"a stored value other than 1 reads as off", How::StoredDirectly, "SoundOn", 2, -90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path profile =
            fs::temp_directory_path() / ("velmora_gameaudio_switch_" + std::to_string(::getpid()));
        fs::remove_all(profile);
        fs::create_directories(profile);
        {
            GameApp first(Headless(profile, 2));
            ASSERT_EQ(first.Run(), 0);
            PrefsMgr& prefs = *first.world().Service<GameMgr>()->prefsMgr;
            if (c.how == How::SettingsSwitch) {
                if (std::string(c.key) == "SoundOn")
                    prefs.SetSoundOn(c.value == 1);
                else
                    prefs.SetMusicOn(c.value == 1);
                // Pressing the switch is heard at once, before any restart.
                const auto& mixer = *first.world().Service<GameMgr>()->audioMgr->mainMixed;
                EXPECT_FLOAT_EQ(*mixer.GetFloat("SoundVolume"), c.sound);
                EXPECT_FLOAT_EQ(*mixer.GetFloat("MusicVolume"), c.music);
            }
        }
        if (c.how == How::StoredDirectly) {
            auto store = KeyValueStore::Open(profile / "prefs.sqlite");
            ASSERT_TRUE(store.Ok()) << store.Error().What();
            ASSERT_TRUE(store.Value()->SetInt(c.key, c.value));
        }
        GameApp second(Headless(profile, 2));
        ASSERT_EQ(second.Run(), 0);
        AudioMgr& audio = *second.world().Service<GameMgr>()->audioMgr;
        ASSERT_NE(audio.mainMixed, nullptr);
        EXPECT_FLOAT_EQ(*audio.mainMixed->GetFloat("SoundVolume"), c.sound);
        EXPECT_FLOAT_EQ(*audio.mainMixed->GetFloat("MusicVolume"), c.music);
        // Start-up ends on the home screen, whose music plays whatever the switch (switched off, it
        // plays silently, so switching it back on is heard at once).
        AudioSource* home = audio.GetAudioSource(AudioConfig::Music_bghome);
        ASSERT_NE(home, nullptr);
        EXPECT_TRUE(home->isPlaying());
        fs::remove_all(profile);
    }
}

}  // namespace
}  // namespace velmora
