// The audio manager against a real resource folder and a null device on the world's clock: what is
// cached, what plays, what goes back to the pool, and what the mixer's channels are set to.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/objects/SimplePool.h"
#include "game/services/AudioConfig.h"
#include "sound_world.h"

namespace velmora {
namespace {

using test::SoundTemplate;
using test::WriteText;
using test::WriteWav;

constexpr double kClip = 0.5;  // seconds of every test sound

// Each test gets its own folder and its own world. The world is built only when the test calls
// Open, so a test can first add or replace sound templates in the folder.
class AudioMgrTest : public ::testing::Test {
  protected:
    // All templates point at the one short WAV, so a test can reason about time from kClip alone.
    // The hum and the five configured paths are written as looping sounds, the blip as one that
    // ends by itself.
    void SetUp() override {
        WriteWav(folder_.Path() / "Sounds/blip.wav", kClip);
        WriteText(folder_.Path() / "Sounds/blip.json", SoundTemplate("Sounds/blip"));
        WriteText(folder_.Path() / "Sounds/hum.json", SoundTemplate("Sounds/blip", true));
        for (const char* path :
             {AudioConfig::Sound_buttonTick, AudioConfig::Sound_Laser_Charge, AudioConfig::Sound_Laser_Beam,
              AudioConfig::Music_bghome, AudioConfig::Music_bggameplay})
            WriteText(folder_.Path() / (std::string(path) + ".json"), SoundTemplate("Sounds/blip", true));
    }

    // Must run before PoolOf, which dereferences the world without a check. A second call in the
    // same test would destroy the first world and leave references to it dangling.
    test::SoundWorld& Open(bool withMixer = true) {
        sounds_.emplace(test::SoundWorldDef{.dataDir = folder_.Path(), .withMixer = withMixer});
        return *sounds_;
    }

    // Pools are keyed by the cached clone's game object, which serves as the prefab for the
    // copies. Null means no pool exists for that clone, which tells the single-clone path from the
    // overlapping one.
    [[nodiscard]] SimplePool::Pool* PoolOf(AudioSource* cached) {
        auto& pools = SimplePool::pools(*sounds_->world).pools;
        auto it = pools.find(cached->gameObject());
        return it == pools.end() ? nullptr : it->second.get();
    }

    // Declared before the world so that it is destroyed after it: the sound files outlast whatever
    // still uses them.
    test::TempFolder folder_;
    std::optional<test::SoundWorld> sounds_;
};

TEST_F(AudioMgrTest, VolumeSettersMapDecibelsToTheMixerAndSwitchesUseFullOrOff) {
    struct Case {
        const char* what;
        std::function<void(AudioMgr&)> set;
        const char* parameter;
        float expected;
    };
    const Case cases[] = {
        {"sound at the slider's bottom is off", [](AudioMgr& a) { a.SetSoundVolume(-50.0f); }, "SoundVolume",
         -90.0f},
        {"sound just above the bottom passes", [](AudioMgr& a) { a.SetSoundVolume(-49.9f); }, "SoundVolume",
         -49.9f},
        {"sound below the range is off", [](AudioMgr& a) { a.SetSoundVolume(-70.0f); }, "SoundVolume",
         -90.0f},
        {"music at full level", [](AudioMgr& a) { a.SetMusicVolume(0.0f); }, "MusicVolume", 0.0f},
        {"music mid-range passes", [](AudioMgr& a) { a.SetMusicVolume(-12.5f); }, "MusicVolume", -12.5f},
        {"music at the bottom is off", [](AudioMgr& a) { a.SetMusicVolume(-50.0f); }, "MusicVolume", -90.0f},
        {"sound switched off", [](AudioMgr& a) { a.SetSoundOn(false); }, "SoundVolume", -90.0f},
        {"sound switched on is full, not the last slider level",
         [](AudioMgr& a) {
             // A level other than full is set first, so a switch that restored the last slider
             // level would give -20 here instead of 0.
             a.SetSoundVolume(-20.0f);
             a.SetSoundOn(true);
         },
         "SoundVolume", 0.0f},
        {"music switched off", [](AudioMgr& a) { a.SetMusicOn(false); }, "MusicVolume", -90.0f},
        {"music switched on",
         [](AudioMgr& a) {
             a.SetMusicOn(false);
             a.SetMusicOn(true);
         },
         "MusicVolume", 0.0f},
    };
    AudioMgr& audio = *Open().audioMgr;
    ASSERT_NE(audio.mainMixed, nullptr) << "the game's mixer loads from \"MainMixed\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both channels start at -33, a value no case expects. A setter that did nothing would
        // leave it on its own channel, and one that wrote too much would disturb it on the other.
        ASSERT_TRUE(audio.mainMixed->SetFloat("SoundVolume", -33.0f));
        ASSERT_TRUE(audio.mainMixed->SetFloat("MusicVolume", -33.0f));
        c.set(audio);
        const std::string other = std::string(c.parameter) == "SoundVolume" ? "MusicVolume" : "SoundVolume";
        EXPECT_FLOAT_EQ(audio.mainMixed->GetFloat(c.parameter).value(), c.expected);
        EXPECT_FLOAT_EQ(audio.mainMixed->GetFloat(other).value(), -33.0f) << "the other channel is untouched";
    }
}

// The manager keeps a null mixer in this setup, so each setter has to cope with null, and playback
// must not depend on a mixer being found.
TEST_F(AudioMgrTest, WithoutAMixerTheSettersDoNothingAndSoundsStillPlay) {
    test::SoundWorld& s = Open(/*withMixer=*/false);
    AudioMgr& audio = *s.audioMgr;
    EXPECT_EQ(audio.mainMixed, nullptr);
    EXPECT_TRUE(s.world->log().Contains("MainMixed: no audio mixer"));
    audio.SetSoundOn(false);
    audio.SetMusicVolume(-10.0f);
    audio.PlaySound("Sounds/blip", true);
    EXPECT_TRUE(audio.GetAudioSource("Sounds/blip")->isPlaying());
}

TEST_F(AudioMgrTest, IgnoringDuplicatesRestartsTheOneCachedClone) {
    test::SoundWorld& s = Open();
    AudioMgr& audio = *s.audioMgr;
    EXPECT_EQ(audio.GetAudioSource("Sounds/blip"), nullptr);
    audio.PlaySound("Sounds/blip", true);
    AudioSource* clone = audio.GetAudioSource("Sounds/blip");
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(clone->length(), static_cast<float>(kClip));

    s.Advance(0.1);
    audio.PlaySound("Sounds/blip", true);
    EXPECT_EQ(audio.GetAudioSource("Sounds/blip"), clone) << "cached once";
    EXPECT_EQ(audio.dictAudiosource.size(), 1u);
    EXPECT_EQ(s.device->PlayingCount(), 1) << "one sound never overlaps itself";
    EXPECT_EQ(PoolOf(clone), nullptr) << "no pooled copies";

    // The first start would end at 0.5 s and the restart, made at 0.1 s, ends at 0.6 s. The clock
    // now reads 0.55 s, so only a real restart is still playing; the next step takes it to 0.65 s.
    s.Advance(kClip - 0.05);  // past the end of the first start: the restart is still going
    EXPECT_TRUE(clone->isPlaying());
    s.Advance(0.1);
    EXPECT_FALSE(clone->isPlaying());

    // The clone lives on through scene changes.
    s.world->SetSceneLoader([](World& w, const std::string&) { w.AdoptScene({}); });
    // The loader adopts an empty scene, so the clone can only survive if it does not belong to the
    // scene being replaced.
    s.world->LoadScene("Other");
    EXPECT_EQ(audio.GetAudioSource("Sounds/blip"), clone);
}

// With duplicates allowed the cached clone is never heard itself: it is the hidden pattern for
// pooled copies, and each copy returns to the pool when its own clip ends.
TEST_F(AudioMgrTest, DuplicatesPlayOverlappingPooledCopiesThatGoBackAfterTheClip) {
    test::SoundWorld& s = Open();
    AudioMgr& audio = *s.audioMgr;
    audio.PlaySound("Sounds/blip", false);
    AudioSource* clone = audio.GetAudioSource("Sounds/blip");
    ASSERT_NE(clone, nullptr);
    s.Advance(0.1);
    audio.PlaySound("Sounds/blip", false);

    SimplePool::Pool* pool = PoolOf(clone);
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(clone->gameObject()->activeSelf()) << "the cached clone stays hidden";
    EXPECT_EQ(pool->ActiveCount(), 2);
    EXPECT_EQ(s.device->PlayingCount(), 2) << "both copies sound together";

    // The copies start at 0 and 0.1 s and so end at 0.5 and 0.6 s. This step stops at 0.52 s,
    // between the two ends, and the next at 0.62 s, after both.
    s.Advance(kClip - 0.1 + 0.02);  // the first copy's clip is over
    EXPECT_EQ(pool->ActiveCount(), 1);
    EXPECT_EQ(pool->InactiveCount(), 1);
    EXPECT_EQ(s.device->PlayingCount(), 1);
    s.Advance(0.1);
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(pool->InactiveCount(), 2);
    EXPECT_EQ(s.device->PlayingCount(), 0);

    // Two copies lie idle by now, so a third play must take one of them and leave the pool's total
    // at two.
    audio.PlaySound("Sounds/blip", false);
    EXPECT_EQ(pool->all.size(), 2u) << "a finished copy is reused";
    EXPECT_EQ(s.device->PlayingCount(), 1);
}

TEST_F(AudioMgrTest, AnUnplayableSoundPlaysNothingLogsOnceAndIsTriedAgain) {
    struct Case {
        const char* path;
        std::optional<std::string> json;  // nothing: no file at all
        bool playsOnceFixed;              // the resource folder forgets what it could not load
    };
    // The first two fail to load at all, so a later attempt reads the file afresh. The third is
    // valid JSON without an audio source: it loads, stays known to the resource folder, and
    // correcting the file changes nothing in this run.
    const Case cases[] = {
        {"Sounds/missing", std::nullopt, true},
        {"Sounds/broken", std::string(R"({"name": "broken", "components": [)"), true},
        {"Sounds/silent", std::string(R"({"name": "silent"})"), false},
    };
    test::SoundWorld& s = Open();
    AudioMgr& audio = *s.audioMgr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto file = folder_.Path() / (std::string(c.path) + ".json");
        if (c.json) WriteText(file, *c.json);
        // Both ways of playing are tried before the log is counted, so the single report has to
        // hold across them and not once for each.
        for (bool ignoreDuplicate : {true, false}) {
            audio.PlaySound(c.path, ignoreDuplicate);
            EXPECT_EQ(audio.GetAudioSource(c.path), nullptr);
            EXPECT_EQ(s.device->PlayingCount(), 0);
        }
        int lines = 0;
        for (const std::string& line : s.world->log().Lines())
            lines += line.find(c.path) != std::string::npos;
        EXPECT_EQ(lines, 1) << "reported once, however often it is asked for";
        audio.StopSound(c.path);  // never played: nothing to stop

        // A good template now replaces the bad or absent file, to show whether the earlier failure
        // is remembered.
        WriteText(file, SoundTemplate("Sounds/blip"));
        audio.PlaySound(c.path, true);
        EXPECT_EQ(audio.GetAudioSource(c.path) != nullptr, c.playsOnceFixed);
        EXPECT_EQ(s.device->PlayingCount(), c.playsOnceFixed ? 1 : 0);
        // Silences the sound that played after the correction, since the next case expects a
        // playing count of zero from its first request.
        s.device->StopAll();
    }
    EXPECT_EQ(s.world->handlerFailures(), 0);
}

TEST_F(AudioMgrTest, PreloadsCacheTheThreeSoundsAndReportOnceWhenDone) {
    test::SoundWorld& s = Open();
    AudioMgr& audio = *s.audioMgr;
    EXPECT_EQ(audio.pathsAudiosource,
              (std::vector<std::string>{"Sounds/button_tick", "Sounds/soundlaser_charge",
                                        "Sounds/soundlaser_beam"}));
    int done = 0;
    // Nothing finishes inside the call: the outstanding count stands at three and the callback
    // waits until the world's clock is advanced.
    audio.LoadAudioAsync([&] { ++done; });
    EXPECT_EQ(audio.MaxObjectLoadAsync(), 3);
    EXPECT_EQ(done, 0);
    s.Advance(0.1);
    EXPECT_EQ(done, 1) << "called once, after the third load";
    EXPECT_EQ(audio.MaxObjectLoadAsync(), 0);
    for (const std::string& path : audio.pathsAudiosource) {
        AudioSource* source = audio.GetAudioSource(path);
        ASSERT_NE(source, nullptr) << path;
        EXPECT_FALSE(source->gameObject()->activeSelf()) << "hidden until first played";
    }
    // Loading again keeps the clones already made.
    AudioSource* tick = audio.GetAudioSource("Sounds/button_tick");
    // The synchronous form needs no advance of the clock; its callback has already run when the
    // call returns.
    int syncDone = 0;
    audio.LoadAudioSync([&] { ++syncDone; });
    EXPECT_EQ(syncDone, 1);
    EXPECT_EQ(audio.GetAudioSource("Sounds/button_tick"), tick);
    EXPECT_EQ(audio.dictAudiosource.size(), 3u);
}

TEST_F(AudioMgrTest, PlaySoundLoopStopsTheCloneAfterTheGivenTime) {
    test::SoundWorld& s = Open();
    AudioMgr& audio = *s.audioMgr;
    audio.PlaySoundLoop("Sounds/hum", 1.2f);
    AudioSource* hum = audio.GetAudioSource("Sounds/hum");
    ASSERT_NE(hum, nullptr);
    s.Advance(1.15);
    EXPECT_TRUE(hum->isPlaying()) << "a looping clip repeats until the time is up";
    s.Advance(0.1);
    EXPECT_FALSE(hum->isPlaying());
}

TEST_F(AudioMgrTest, ScreenMusicSwitchesOverAndCarriesOnWhenAlreadyPlaying) {
    // A home music that does not loop shows whether a second call restarted it.
    WriteText(folder_.Path() / (std::string(AudioConfig::Music_bghome) + ".json"),
              SoundTemplate("Sounds/blip", false, "Music"));
    // Opened only after the home music's template was replaced, so the looping one from SetUp is
    // never the one loaded.
    test::SoundWorld& s = Open();
    AudioMgr& audio = *s.audioMgr;
    audio.PlayMusicHome();
    AudioSource* home = audio.GetAudioSource(AudioConfig::Music_bghome);
    ASSERT_NE(home, nullptr);
    s.Advance(0.3);
    audio.PlayMusicHome();
    // The clock reaches 0.55 s. A play begun at 0 has ended at 0.5 s, whereas one restarted by the
    // second call at 0.3 s would last until 0.8 s.
    s.Advance(kClip - 0.3 + 0.05);
    EXPECT_FALSE(home->isPlaying()) << "the second call let the first play carry on to its end";
    audio.PlayMusicHome();
    EXPECT_TRUE(home->isPlaying()) << "music that has ended starts again";

    // Starting one screen's music stops the other's, in both directions, so the two are never
    // heard together.
    audio.PlayMusicGameplay();
    AudioSource* gameplay = audio.GetAudioSource(AudioConfig::Music_bggameplay);
    ASSERT_NE(gameplay, nullptr);
    EXPECT_TRUE(gameplay->isPlaying());
    EXPECT_FALSE(home->isPlaying());
    audio.PlayMusicHome();
    EXPECT_TRUE(home->isPlaying());
    EXPECT_FALSE(gameplay->isPlaying());

    audio.PlayButtonTick();
    EXPECT_NE(audio.GetAudioSource(AudioConfig::Sound_buttonTick), nullptr);
    // The two are the home music and the tick; a gameplay track left running would make three.
    EXPECT_EQ(s.device->PlayingCount(), 2);
}

}  // namespace
}  // namespace velmora
