#pragma once
// A world with just what the audio manager needs: a resource folder of its own (sound templates,
// clips and the game's mixer), an audio device on the world's clock, and a game manager whose
// start-up never runs (it only lends its delays and asynchronous loads).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_assets.h"
#include "engine/core/core.h"
#include "engine/scene/audio_source.h"
#include "engine/scene/scene.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameMgr.h"

namespace velmora::test {

namespace fs = std::filesystem;

// A mono 16-bit WAV of a square wave at `level` (of full scale), `seconds` long.
inline void WriteWav(const fs::path& file, double seconds, double level = 0.5, int rate = 44100) {
    fs::create_directories(file.parent_path());
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::vector<std::int16_t> samples(frames);
    const auto peak = static_cast<std::int16_t>(std::lround(level * 32767));
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = (i / 50) % 2 ? static_cast<std::int16_t>(-peak) : peak;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = frames * 2;
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

inline void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A sound template at `path` whose clip is the WAV of the same path.
inline std::string SoundTemplate(const std::string& clip, bool loop = false,
                                 const std::string& group = "Sound") {
    return R"({"name": "sound", "components": [{"type": "AudioSource", "clip": ")" + clip +
           R"(", "outputAudioMixerGroup": ")" + group + R"(", "loop": )" + (loop ? "true" : "false") +
           R"(, "playOnAwake": false}]})";
}

class TempFolder {
  public:
    TempFolder() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / ("velmora_gameaudio_" + std::to_string(::getpid()) + "_" +
                                             info->test_suite_name() + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

struct SoundWorldDef {
    fs::path dataDir;
    AudioBackendKind backend = AudioBackendKind::Null;
    // The game's own mixer asset copied into the folder.
    bool withMixer = true;
};

// Members are declared in the order they must outlive each other: the world goes first.
class SoundWorld {
  public:
    explicit SoundWorld(const SoundWorldDef& def) {
        if (def.withMixer)
            fs::copy_file(VELMORA_SOURCE_DIR "/data/MainMixed.json", def.dataDir / "MainMixed.json",
                          fs::copy_options::overwrite_existing);
        RegisterSceneComponents(registry);
        world = std::make_unique<World>();
        world->log().SetEcho(false);
        resources = std::make_unique<Resources>(*world, def.dataDir, registry);
        RegisterAudioLoaders(*resources);
        AudioDeviceDef audio;
        audio.backend = def.backend;
        World* w = world.get();
        audio.clock = [w] { return w->timers().Now(); };
        device = std::make_unique<AudioDevice>(AudioDevice::Open(audio));
        world->SetService<Resources>(resources.get());
        world->SetService<AudioDevice>(device.get());
        GameObject* root = world->CreateObject("GameMgr");
        gameMgr = root->AddComponent<GameMgr>();
        // Start-up is not under test: the manager stays disabled, so it never starts.
        gameMgr->SetEnabled(false);
        audioMgr = std::make_unique<AudioMgr>(gameMgr);
    }
    ~SoundWorld() {
        audioMgr.reset();
        world.reset();
    }

    // Runs frames of `step` seconds until `seconds` more have passed on the world's clock.
    void Advance(double seconds, double step = 0.01) {
        const double until = world->time().unscaledTime + seconds;
        while (world->time().unscaledTime + step / 2 < until) world->Step(static_cast<float>(step));
    }
    [[nodiscard]] double Now() const { return world->time().unscaledTime; }

    ComponentRegistry registry;
    std::unique_ptr<AudioDevice> device;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<World> world;
    GameMgr* gameMgr = nullptr;
    std::unique_ptr<AudioMgr> audioMgr;
};

}  // namespace velmora::test
