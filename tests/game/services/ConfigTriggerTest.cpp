// The shipped game asks for the configuration once the network is reachable, when its settings name
// a host: the real game, headless, against the loopback server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "game/services/ModelConfigGameServer.h"
#include "game/services/RemoteConfigMgr.h"
#include "game/shell/GameMgr.h"
#include "tests/game/services/LoopbackServerTest.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using ConfigTriggerTest = testing::LoopbackServerTest;

// Follows a download from the settings file on disk, through the real client and the loopback
// server, to the values the game manager ends up holding.
TEST_F(ConfigTriggerTest, TheGameDownloadsBothDocumentsOnceWhenItsSettingsNameAHost) {
    const std::string android = R"({"admob_show_inter":1,"inter_delay":33,"version_code":2})";
    const std::string ios = R"({"admob_show_inter":0,"inter_delay":12})";
    fs::path dir = fs::path(::testing::TempDir()) / ("config_trigger_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The test works on its own copy of the data because it overwrites settings.json below.
    fs::copy(VELMORA_BINARY_DIR "/data", dir / "data", fs::copy_options::recursive);
    // DocPath percent-encodes each JSON body into the query, so { travels as %7B, and the server
    // answers with that body.
    GameSettings settings = SettingsFor(DocPath(android) + "&for=android", DocPath(ios) + "&for=ios");
    {
        // The inner scope closes the stream, so the settings are fully written before the app
        // starts.
        std::ofstream out(dir / "data" / "Config" / "settings.json");
        out << nlohmann::json{{"configHost", settings.configHost},
                              {"configPathAndroid", settings.configPathAndroid},
                              {"configPathIOS", settings.configPathIOS},
                              {"httpCaBundle", server_->CertificatePath().string()}}
                   .dump();
    }
    Options o;
    o.headless = true;
    o.network = NetworkReachability::ReachableViaLocalAreaNetwork;  // the loopback server counts
    o.dataDir = (dir / "data").string();
    o.profileDir = (dir / "profile").string();
    GameApp app(o);
    ASSERT_TRUE(app.Start());
    // Only requests logged after Start returns are counted; the slice taken from the log below
    // begins at this index.
    const std::size_t before = server_->RequestLog().size();
    // Frames go by until both answers have been taken in; the bound is generous, never a timing.
    const ModelConfigGameServer expected = *ParseModelConfig(android);
    for (int i = 0; i < 200000; ++i) {
        app.Frame();
        GameMgr* gm = app.world().Service<GameMgr>();
        // Both conditions are needed: a logged request does not show that its answer was taken in,
        // and the Android values alone do not show that the second document was asked for. Running
        // out of frames does not fail here; the checks after the loop do that.
        if (gm && gm->remoteConfigMgr && gm->remoteConfigMgr->Android_config == expected &&
            server_->RequestLog().size() >= before + 2)
            break;
    }
    GameMgr* gm = app.world().Service<GameMgr>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->remoteConfigMgr->Android_config, expected);
    // 300 further frames give a repeated download the chance to appear in the log, which is what
    // makes the count of two mean "once".
    for (int i = 0; i < 300; ++i) app.Frame();
    auto log = server_->RequestLog();
    std::vector<std::string> asked(log.begin() + static_cast<long>(before), log.end());
    EXPECT_EQ(asked.size(), 2u) << "one request per platform document, once";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora
