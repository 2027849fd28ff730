/*
 * Checks how a mixer is read from JSON, how group volumes combine into gains, and how broken
 * descriptions are reported. Most input is inline JSON passed to AudioMixer::Parse; the shipped
 * mixer and a missing file go through AudioMixer::Load. Groups are looked up by name, while
 * volumes are read and changed through the names listed under "exposed".
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/decibels.h"

namespace velmora {
namespace {

constexpr const char* kMixer = R"({
  "name": "Test",
  "groups": [
    { "name": "Master", "volume": -6.0206 },
    { "name": "Music", "parent": "Master", "exposed": "MusicVolume" },
    { "name": "Sound", "parent": "Master", "exposed": "SoundVolume", "volume": -20 },
    { "name": "Laser", "parent": "Sound" }
  ]
})";

// gtest's ASSERT macros need a function returning void, so a parse error is recorded with
// ADD_FAILURE and a minimal one-group mixer is returned for the caller to go on with.
AudioMixer ParseOrFail(const char* json) {
    auto mixer = AudioMixer::Parse(json, "Test.json");
    if (!mixer) {
        ADD_FAILURE() << mixer.Error().What();
        return std::move(AudioMixer::Parse(R"({"groups":[{"name":"Master"}]})", "fallback").Value());
    }
    return std::move(mixer).Value();
}

TEST(AudioMixer, TheShippedMixerExposesTheMasterMusicAndSoundVolumes) {
    auto mixer =
        AudioMixer::Load(std::filesystem::path(VELMORA_SOURCE_DIR) / "data/gen/sounds/MainMixed.json");
    ASSERT_TRUE(mixer.Ok()) << mixer.Error().What();
    EXPECT_EQ(mixer.Value().Name(), "MainMixed");
    // Comparing whole vectors fixes the order of the names as well as the set.
    EXPECT_EQ(mixer.Value().ExposedParameters(),
              (std::vector<std::string>{"MasterVolume", "MusicVolume", "SoundVolume"}));
    EXPECT_EQ(mixer.Value().GetFloat("MusicVolume"), 0.0f);
    for (const char* group : {"Master", "Music", "Sound"}) {
        EXPECT_FLOAT_EQ(mixer.Value().FindGroup(group).Gain(), 1.0f) << group;
    }
}

TEST(AudioMixer, GainsMultiplyDownTheTreeAndFollowEveryChange) {
    AudioMixer mixer = ParseOrFail(kMixer);
    const AudioMixerGroup laser = mixer.FindGroup("Laser");  // taken before the change, as a voice holds it
    const AudioMixerGroup music = mixer.FindGroup("Music");
    EXPECT_NEAR(laser.Gain(), 0.5f * 0.1f, 1e-5f);
    EXPECT_NEAR(music.Gain(), 0.5f, 1e-5f);

    EXPECT_TRUE(mixer.SetFloat("SoundVolume", 0.0f));
    // At 0 dB Sound passes its input unchanged, which leaves Laser with Master's 0.5. The handle
    // was taken earlier, so it must read the current level and not a stored one.
    EXPECT_NEAR(laser.Gain(), 0.5f, 1e-5f);
    EXPECT_NEAR(music.Gain(), 0.5f, 1e-5f) << "a sibling is untouched";
    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -90.0f));
    // -90 dB lies below the -80 dB silence floor, so the gain is exactly zero and needs no
    // tolerance. The parameter itself still reads back as -90, not clamped to the floor.
    EXPECT_EQ(laser.Gain(), 0.0f);
    EXPECT_EQ(mixer.GetFloat("SoundVolume"), -90.0f);

    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("NoSuchVolume").has_value());
    EXPECT_FALSE(mixer.FindGroup("NoSuchGroup").IsValid());
    EXPECT_EQ(AudioMixerGroup().Gain(), 1.0f) << "no group means full level";
}

TEST(AudioMixer, BadFilesAreErrorsThatNameTheFile) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each expected text is a part of the full message. Group numbers in messages count from 1,
    // and a parent has to be listed before its children. 1e400 does not fit a double and is
    // refused as JSON, while 1e30 is a readable number that is refused as a level.
    const Case cases[] = {
        {"{ \"groups\": [ ", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"groups": []})", "non-empty array"},
        {R"({"groups": [{"volume": 0}]})", "group 1: needs a \"name\""},
        {R"({"groups": [{"name": "Master", "parent": "X"}]})", "group 1: the first group is the root"},
        {R"({"groups": [{"name": "Master"}, {"name": "Music"}]})", "group 2: needs a \"parent\""},
        {R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Sound"}, {"name": "Sound", "parent": "Master"}]})",
         "group 2: the parent \"Sound\" is not a group listed before it"},
        {R"({"groups": [{"name": "Master"}, {"name": "Master", "parent": "Master"}]})", "used twice"},
        {R"({"groups": [{"name": "Master", "exposed": "V"}, {"name": "A", "parent": "Master", "exposed": "V"}]})",
         "exposed twice"},
        {R"({"groups": [{"name": "Master", "volume": "loud"}]})", "\"volume\" must be a number"},
        {R"({"groups": [{"name": 3}]})", "\"name\" must be a string"},
        {R"({"groups": [{"name": "Master", "volume": 1e400}]})", "not valid JSON"},
        {R"({"groups": [{"name": "Master", "volume": 1e30}]})", "\"volume\" must be a number of dB"},
        {R"({"groups": [{"name": "Master"}], "snapshots": []})", "unknown key \"snapshots\""},
        {R"({"groups": [{"name": "Master", "volumes": 0}]})", "group 1: unknown key \"volumes\""},
    };
    for (const Case& c : cases) {
        auto mixer = AudioMixer::Parse(c.json, "Broken.json");
        ASSERT_FALSE(mixer.Ok()) << c.json;
        EXPECT_EQ(mixer.Error().file, "Broken.json");
        EXPECT_NE(mixer.Error().What().find(c.expected), std::string::npos) << mixer.Error().What();
    }
    auto missing = AudioMixer::Load("/no/such/Mixer.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().What().find("/no/such/Mixer.json"), std::string::npos);
}

}  // namespace
}  // namespace velmora
