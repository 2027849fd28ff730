/*
 * Drives RemoteConfigMgr through its whole cycle against a loopback server. A test fills a
 * key-value store, builds a NetworkedGameMgr on it, and calls LoadDefaultConfig, which sets both
 * platform records from the stored copies or the defaults. UpdateConfig then starts one download
 * for each platform, and StepUntilIdle runs frames until both have ended; only then are the
 * records, the stored text and the log compared. The last test swaps the hand-built manager for
 * the real GameApp, with a profile folder on disk linking the sessions.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "game/shell/GameConfig.h"
#include "tests/game/services/LoopbackServerTest.h"
#include "tests/game/services/NetworkedGameMgr.h"

namespace velmora {

// GoogleTest finds this through the record's own namespace, so it has to stay outside the unnamed
// namespace below. A failed comparison then prints the record as JSON.
void PrintTo(const ModelConfigGameServer& config, std::ostream* out) {
    *out << ToJson(config).dump();
}

namespace {

namespace fs = std::filesystem;
using testing::NetworkedGameMgr;

// The document the server offers, and a different one already stored: a failure that let the
// offered one through would show in the record or the stored copy.
const std::string kGoodDocument =
    R"({"version_code":3,"admob_show_inter":0,"inter_delay":7,"update_mode":1,"update_link":"x"})";
// inter_delay is 45 here, 7 in the offered document and 60 in the default record, so that one
// number tells which of the three a record came from.
const std::string kStoredDocument = R"({"admob_show_inter":1,"inter_delay":45,"admob_show_reward":1})";

using RemoteConfigMgrTest = testing::LoopbackServerTest;

TEST_F(RemoteConfigMgrTest, LoadDefaultConfigUsesAStoredCopyOnlyWhenItParses) {
    ModelConfigGameServer onlyInterOff;  // absent members are zero: every ad kind is off
    // Mixed-up platforms would show twice: in the ad unit id, and in banner_reload, which is 0 for
    // Android and 60 for iOS.
    const ModelConfigGameServer androidDefault =
        DefaultModelConfig(ConfigPlatform::Android, {"ca-app-pub-1111111111111111/1111111111", "", ""});
    const ModelConfigGameServer iosDefault =
        DefaultModelConfig(ConfigPlatform::Ios, {"ca-app-pub-2222222222222222/2222222222", "", ""});
    struct Case {
        const char* name;
        const char* stored;  // under both keys; empty: nothing stored
        ModelConfigGameServer android;
        ModelConfigGameServer ios;
    };
    const std::vector<Case> cases = {
        {"fresh installation", "", androidDefault, iosDefault},
        {"not JSON", "{inter_delay: 5", androidDefault, iosDefault},
        {"not an object", "[1]", androidDefault, iosDefault},
        {"only admob_show_inter 0", R"({"admob_show_inter":0})", onlyInterOff, onlyInterOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = KeyValueStore::OpenInMemory();
        // Looks at the first character only. For "" that is the terminating zero, so neither key
        // is written, and GetString below must then give an empty string for the absent key.
        if (*c.stored) {
            ASSERT_TRUE(store->SetString("android_config", c.stored));
            ASSERT_TRUE(store->SetString("ios_config", c.stored));
        }
        NetworkedGameMgr game(TestClientSettings(), SettingsFor("/a", "/i"), *store);
        RemoteConfigMgr& config = *game.gameMgr->remoteConfigMgr;
        config.LoadDefaultConfig();
        EXPECT_EQ(config.Android_config, c.android);
        EXPECT_EQ(config.Ios_config, c.ios);
        // Compares addresses, not contents: in the last case both records are equal, and a
        // comparison by value could not tell which one was returned.
        EXPECT_EQ(&config.GetConfigPlatform(), &config.Android_config);
        // An ignored copy stays stored until a download replaces it.
        EXPECT_EQ(store->GetString("android_config"), c.stored);
    }
    // The loop takes its expected defaults from DefaultModelConfig itself and would follow a
    // change there unnoticed; these lines fix the actual numbers.
    EXPECT_EQ(androidDefault.inter_delay, 60);
    EXPECT_EQ(androidDefault.banner_reload, 0);
    EXPECT_EQ(iosDefault.banner_reload, 60);
}

TEST_F(RemoteConfigMgrTest, AGoodDocumentReplacesItsRecordAndIsStoredAsReceived) {
    auto store = KeyValueStore::OpenInMemory();
    // The Android document arrives; the iOS one is missing, which changes neither iOS nor its copy.
    NetworkedGameMgr game(TestClientSettings(),
                          SettingsFor(DocPath(kGoodDocument), "/doc?status=404&for=ios"), *store);
    RemoteConfigMgr& config = *game.gameMgr->remoteConfigMgr;
    config.LoadDefaultConfig();
    // Taken after LoadDefaultConfig and before UpdateConfig, so it holds the iOS defaults that the
    // 404 must leave alone.
    const ModelConfigGameServer iosBefore = config.Ios_config;

    config.UpdateConfig();
    // UpdateConfig only starts the downloads. Their answers arrive while frames are stepped, so
    // the records mean nothing for this test until the routines have ended.
    ASSERT_TRUE(game.StepUntilIdle());

    EXPECT_EQ(config.Android_config, *ParseModelConfig(kGoodDocument));
    // Text is compared with text: the store keeps the five members that were received, not the 22
    // that ToJson would write for the parsed record.
    EXPECT_EQ(store->GetString("android_config"), kGoodDocument);
    EXPECT_EQ(config.Ios_config, iosBefore);
    // HasKey is needed here, since GetString would read the same for an absent key and for an
    // empty stored string.
    EXPECT_FALSE(store->HasKey("ios_config"));
    // Shows that the iOS request really went out; without it, the two iOS checks above would also
    // pass if no download had been tried.
    const std::vector<std::string> log = server_->RequestLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tls GET /doc?status=404&for=ios"), 1);
}

TEST_F(RemoteConfigMgrTest, AFailedDownloadLeavesTheRecordAndTheStoredCopyAsTheyWere) {
    // Every failing answer carries a document that would parse, had the client let it through.
    const std::string padded = kGoodDocument + std::string(kBodyCap, ' ');
    struct Case {
        const char* name;
        std::string path;
        const char* reason;  // in the log line of each of the two downloads
        bool trustServer = true;
        bool closedPort = false;  // the host names a port nobody listens on
    };
    // Several bodies leave just one ground for refusal. The truncated one is cut after the
    // complete document, losing only ten spaces, so it would parse and only its missing length
    // gives it away. The oversized one is padded with spaces, which JSON allows, so only the cap
    // stops it. The wrong-typed one also offers a valid admob_show_inter of 0, which must not
    // replace the stored 1. Reasons that end in an open bracket leave the detail after it free.
    const std::vector<Case> cases = {
        {"status 404", DocPath(kGoodDocument, "&status=404"), "failed (HTTP status 404)"},
        {"time-out", DocPath(kGoodDocument, "&delay=4000"), "failed (timed out)"},
        {"truncated body",
         DocPath(kGoodDocument + "          ", "&cut=" + std::to_string(kGoodDocument.size())),
         "failed (the body was cut off)"},
        {"not an object", DocPath("[" + kGoodDocument + "]"), "is not a configuration (not a JSON object)"},
        {"not JSON", DocPath("{\"inter_delay\": 7,"), "is not a configuration (not valid JSON (at byte "},
        {"wrong-typed member", DocPath(R"({"inter_delay":"7","admob_show_inter":0})"),
         "is not a configuration (a number member is not a 32-bit integer)"},
        {"oversized body", DocPath(padded), "failed (body larger than 4096 bytes)"},
        {"untrusted certificate", DocPath(kGoodDocument), "failed (TLS failure (", false},
        {"connection refused", DocPath(kGoodDocument), "failed (connection refused)", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = KeyValueStore::OpenInMemory();
        ASSERT_TRUE(store->SetString("android_config", kStoredDocument));
        ASSERT_TRUE(store->SetString("ios_config", kStoredDocument));
        GameSettings settings = SettingsFor(c.path, c.path);
        // Has to come before the game is built, because NetworkedGameMgr keeps its own copy of the
        // settings.
        if (c.closedPort) settings.configHost = "127.0.0.1:1";
        NetworkedGameMgr game(TestClientSettings(c.trustServer), settings, *store);
        RemoteConfigMgr& config = *game.gameMgr->remoteConfigMgr;
        config.LoadDefaultConfig();
        // The starting point has to be the stored copy; if the defaults were in force here, the
        // comparisons after the download would say nothing about what it changed.
        ASSERT_EQ(config.Android_config, *ParseModelConfig(kStoredDocument));

        config.UpdateConfig();
        ASSERT_TRUE(game.StepUntilIdle());

        EXPECT_EQ(config.Android_config, *ParseModelConfig(kStoredDocument));
        EXPECT_EQ(config.Ios_config, *ParseModelConfig(kStoredDocument));
        EXPECT_EQ(store->GetString("android_config"), kStoredDocument);
        EXPECT_EQ(store->GetString("ios_config"), kStoredDocument);
        // One line for each of the two downloads, naming the path and the reason but neither query
        // nor body.
        int lines = 0;
        for (const std::string& line : game.world.log().Lines()) {
            if (line.find("Remote configuration") == std::string::npos) continue;
            ++lines;
            EXPECT_NE(line.find("/doc"), std::string::npos) << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            EXPECT_EQ(line.find('?'), std::string::npos) << line;
            // The document of every case contains this member name, so finding it in a line would
            // mean that body text had reached the log.
            EXPECT_EQ(line.find("inter_delay"), std::string::npos) << line;
            EXPECT_EQ(line.find("body="), std::string::npos) << line;
        }
        // Guards the loop above, which would pass without checking anything if no line matched.
        // The two are one for Android and one for iOS.
        EXPECT_EQ(lines, 2);
    }
}

TEST_F(RemoteConfigMgrTest, AnEmptyDocumentBecomesTheAllZeroRecordAndIsLogged) {
    auto store = KeyValueStore::OpenInMemory();
    NetworkedGameMgr game(TestClientSettings(), SettingsFor(DocPath("{}"), DocPath(" { } ")), *store);
    RemoteConfigMgr& config = *game.gameMgr->remoteConfigMgr;
    config.LoadDefaultConfig();
    config.UpdateConfig();
    ASSERT_TRUE(game.StepUntilIdle());
    // An empty object counts as a good document, so it replaces the defaults: inter_delay goes
    // from 60 to 0 and every ad switch goes off. The log line is the only sign that this came from
    // a document without members.
    EXPECT_EQ(config.Android_config, ModelConfigGameServer{});
    EXPECT_EQ(config.Ios_config, ModelConfigGameServer{});
    const auto log = game.world.log().Lines();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.find("has no members") != std::string::npos; }),
        2);
}

TEST_F(RemoteConfigMgrTest, TheUpdateNoticeIsDueForAnAdsNoticeOrANewerVersion) {
    struct Case {
        int update_mode, update_is_ads, version_code;
        bool due;
    };
    const int current = GameConfig::GAME_VERSION_CODE;
    // With update_mode 1 and update_is_ads 1 the notice is due even at version_code 0. With
    // update_is_ads 0 the version decides, and it must be strictly newer: current + 1 is due,
    // current is not. Modes 0 and 2 give no notice even with update_is_ads 1, and an update_is_ads
    // of 2 does not count as 1.
    const std::vector<Case> cases = {
        {1, 1, 0, true},   {1, 0, current + 1, true}, {1, 0, current, false},
        {0, 1, 99, false}, {2, 1, 99, false},         {1, 2, 99, false},
    };
    auto store = KeyValueStore::OpenInMemory();
    NetworkedGameMgr game(TestClientSettings(), SettingsFor("/a", "/i"), *store);
    RemoteConfigMgr& config = *game.gameMgr->remoteConfigMgr;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.update_mode << " " << c.update_is_ads << " " << c.version_code);
        // Clears what the previous case set, so that each row is judged on its own three numbers.
        config.Android_config = {};
        config.Android_config.update_mode = c.update_mode;
        config.Android_config.update_is_ads = c.update_is_ads;
        config.Android_config.version_code = c.version_code;
        EXPECT_EQ(config.IsUpdateNoticeDue(), c.due);
    }
}

// The document downloaded in one session is the record in force at the next start of the real
// game, before (and without) any network.
TEST_F(RemoteConfigMgrTest, TheStoredDocumentIsInForceAtTheNextStart) {
    // Of this process alone: other runs of the suite may share the temporary folder.
    const fs::path profile =
        fs::path(::testing::TempDir()) / ("remoteconfig_next_start_" + std::to_string(::getpid()));
    // Process ids are reused, and an ASSERT that fails below returns before the clean-up at the
    // end, so a folder of this name may still hold an old store.
    fs::remove_all(profile);
    fs::create_directories(profile);
    {
        // The enclosing block is the first session. At its end the game goes before the store it
        // refers to, and both are gone before GameApp runs on the same profile.
        auto store = KeyValueStore::Open(profile / "prefs.sqlite");
        ASSERT_TRUE(store.Ok()) << store.Error().What();
        NetworkedGameMgr game(TestClientSettings(), SettingsFor(DocPath(kGoodDocument), "/doc?status=404"),
                              *store.Value());
        game.gameMgr->remoteConfigMgr->LoadDefaultConfig();
        game.gameMgr->remoteConfigMgr->UpdateConfig();
        ASSERT_TRUE(game.StepUntilIdle());
    }
    auto runGame = [&](const char* dumpName) {
        Options options;
        options.headless = true;
        options.frames = 5;
        options.profileDir = profile.string();
        options.dataDir = VELMORA_BINARY_DIR "/data";
        options.dumpState = (profile / dumpName).string();
        // The first session has already left requests in the log, so the check compares counts
        // instead of expecting an empty log.
        const std::size_t requestsBefore = server_->RequestLog().size();
        // EXPECT, not ASSERT: a failing ASSERT returns without a value, which a lambda that
        // returns JSON cannot do.
        EXPECT_EQ(GameApp(options).Run(), 0);
        // The shipped settings name no host, so the game itself asks nothing of any server.
        EXPECT_EQ(server_->RequestLog().size(), requestsBefore);
        std::ifstream in(options.dumpState);
        // Without exceptions, a missing or broken dump gives a discarded value, which the
        // is_object check of the caller turns into an ordinary test failure.
        return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    };
    // The second start shows that the first one left the stored document in place instead of
    // overwriting it on the way out.
    for (const char* dump : {"first.json", "second.json"}) {
        SCOPED_TRACE(dump);
        const nlohmann::json state = runGame(dump);
        ASSERT_TRUE(state.is_object());
        EXPECT_FALSE(state.contains("startupError")) << state.value("startupError", "");
        EXPECT_EQ(state["config"], ToJson(*ParseModelConfig(kGoodDocument)));
        EXPECT_EQ(state["prefs"]["android_config"], kGoodDocument);
    }
    fs::remove_all(profile);
}

}  // namespace
}  // namespace velmora
