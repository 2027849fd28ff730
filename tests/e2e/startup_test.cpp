/*
 * Runs the game headless from its options to an exit code and checks what start-up leaves behind:
 * managers, scenes, ads, saved preferences, screen values and error lines. Most tests give Options
 * to a GameApp and call Run, or Start and Frame where something must change between frames. They
 * then read a dumped JSON state, the services in the app's world while the app still lives, or the
 * captured stderr. The data tests spoil one file in a copy of the build's data and point dataDir
 * at that copy.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "engine/core/screen.h"
#include "engine/net/net.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/PrefsMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"
#include "game/ui/TutorialMgr.h"
#include "tests/e2e/game_run.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

TEST(StartupTest, ManagersComeUpInOrderAndHomeLoadsAfterTheFakeLoading) {
    fs::path profile = TempDir("startup");
    // A single frame is enough to see every manager come up, and it is far too short for the fake
    // loading to end, so the dump still names the Loading scene.
    Options o = HeadlessOptions(profile, 1);
    o.dumpState = (profile / "state.json").string();
    GameApp app(o);
    ASSERT_EQ(app.Run(), 0);
    Json first = ReadJson(o.dumpState);
    // The comparison covers order and length as well as names, so a step that is added, dropped or
    // moved in start-up has to be changed here too.
    std::vector<std::string> expected{"instance",
                                      "GeneralVariables",
                                      "PopupMgr",
                                      "AudioMgr",
                                      "PrefabsMgr",
                                      "PrefsMgr",
                                      "SceneMgr",
                                      "GameEvents",
                                      "XMLMgr",
                                      "AdsMgr",
                                      "TutorialMgr",
                                      "GameDataMgr",
                                      "UIMgr",
                                      "ServerMgr",
                                      "RemoteConfigMgr",
                                      "SpriteMgr",
                                      "MaterialMgr",
                                      "LayermaskMgr",
                                      "LoadDefaultConfig",
                                      "Setresolution",
                                      "ieCheckInitIAP_ADS_REMOTE",
                                      "ReportLoadAsyncDone"};
    EXPECT_EQ(first["startup"].get<std::vector<std::string>>(), expected);
    EXPECT_EQ(first["scene"], "Loading");

    // 0.6 s of game time at 90 frames a second: the main scene is asked for at frame 55 and has
    // replaced the first one by the next frame.
    for (auto [frames, scene] : {std::pair<int, const char*>{54, "Loading"}, {57, "Home"}}) {
        // With the swap done by frame 56, a run of 54 frames ends just before the request and one
        // of 57 has a frame to spare. Both runs write the same later.json, so each dump is read
        // before the next run replaces it.
        Options later = HeadlessOptions(TempDir("startup_later"), frames);
        later.dumpState = (profile / "later.json").string();
        GameApp run(later);
        ASSERT_EQ(run.Run(), 0);
        EXPECT_EQ(ReadJson(later.dumpState)["scene"], scene) << frames << " frames";
    }
}

// Ads start 0.2 s of game time after the first frame in which the network is reachable, once; the
// rest of the game runs without them meanwhile.
TEST(StartupTest, AdsWaitForTheNetworkThenStartOnce) {
    // The test steps the frames itself with Start and Frame, because the network has to change
    // between frames of one running game.
    Options o = HeadlessOptions(TempDir("network"), -1);
    o.network = NetworkReachability::NotReachable;
    GameApp app(o);
    ASSERT_TRUE(app.Start());
    for (int i = 0; i < 900; ++i) app.Frame();  // ten seconds offline
    GameMgr* gm = app.world().Service<GameMgr>();
    ASSERT_NE(gm, nullptr);
    // A reference, so that each check below reads the live counter and not a copy taken while
    // offline.
    const AdsMgr& ads = *gm->adsMgr;
    EXPECT_EQ(ads.initCount, 0) << "no network, no ads";
    EXPECT_EQ(app.world().Service<Screen>()->reachability, NetworkReachability::NotReachable);
    EXPECT_NE(app.world().Service<PlanetMgr>(), nullptr) << "the game went on to the carousel meanwhile";

    app.SetNetwork(NetworkReachability::ReachableViaLocalAreaNetwork);
    for (int i = 0; i < 10; ++i) app.Frame();  // 0.11 s
    EXPECT_EQ(ads.initCount, 0) << "0.2 s after the network came";
    // These bring the total to 30 frames, or 0.33 s since the network came, which is past the 0.2
    // s wait.
    for (int i = 0; i < 20; ++i) app.Frame();
    EXPECT_EQ(ads.initCount, 1);
    // The network is lost and found again, then given 90 frames, a full second. That is five times
    // the wait, so a second start of the ads would show in the counter.
    app.SetNetwork(NetworkReachability::NotReachable);
    for (int i = 0; i < 30; ++i) app.Frame();
    app.SetNetwork(NetworkReachability::ReachableViaLocalAreaNetwork);
    for (int i = 0; i < 90; ++i) app.Frame();
    EXPECT_EQ(ads.initCount, 1) << "the network is not watched afterwards";

    // Unpinned, the game reads the machine's own interfaces.
    app.SetNetwork(std::nullopt);
    // The new setting is looked at after a frame has run. What the machine reports differs from
    // one machine to the next, so the expected value comes from calling Reachability() and not
    // from a constant.
    app.Frame();
    EXPECT_EQ(app.world().Service<Screen>()->reachability, Reachability());
}

// The profile folder is made once, outside the loop, so the second app starts on what the first
// one saved. The first-play flag is already cleared when either run ends and cannot tell them
// apart; whether the tutorial is running can, so that is what each run records.
TEST(StartupTest, FirstPlayIsSeenOnceAcrossTwoStartUpsWithTheSameProfile) {
    fs::path profile = TempDir("firstplay");
    bool tutorialDue[2];
    for (int run = 0; run < 2; ++run) {
        // The app lives for one pass only, so the first is destroyed before the second opens the
        // same profile. Pointers taken from its world die with it, which is why the answer is
        // copied into tutorialDue.
        GameApp app(HeadlessOptions(profile, 2));
        ASSERT_EQ(app.Run(), 0);
        GameMgr* gm = app.world().Service<GameMgr>();
        ASSERT_NE(gm, nullptr);
        tutorialDue[run] = gm->tutorialMgr->IsRunningTutClassic();
        EXPECT_FALSE(gm->prefsMgr->IsFirstPlay()) << "start-up ends by clearing the flag";
    }
    EXPECT_TRUE(tutorialDue[0]);
    EXPECT_FALSE(tutorialDue[1]);
}

// A screen wider than 999 is scaled to that width and its height follows: 2340 * 999 / 1080 =
// 2164.5, which rounds to the even 2164 where rounding half up would give 2165. 1440x3120 has the
// same proportions and lands on the same tie. Widths of 720 and 999 are within the cap and stay as
// they are.
TEST(StartupTest, RenderingResolutionIsCappedAt999WideRoundingHalfToEven) {
    struct Case {
        int w, h, rw, rh;
    } cases[] = {
        {1080, 2340, 999, 2164}, {720, 1600, 720, 1600}, {999, 2000, 999, 2000}, {1440, 3120, 999, 2164}};
    for (auto& c : cases) {
        Options o = HeadlessOptions(TempDir("res"), 1);
        o.windowWidth = c.w;
        o.windowHeight = c.h;
        GameApp app(o);
        ASSERT_EQ(app.Run(), 0);
        Screen* s = app.world().Service<Screen>();
        EXPECT_EQ(s->renderWidth, c.rw) << c.w << "x" << c.h;
        EXPECT_EQ(s->renderHeight, c.rh) << c.w << "x" << c.h;
        EXPECT_EQ(app.world().time().targetFrameRate, 60);
    }
}

// No GameApp is needed here: a bare world with a Screen service and a GameMgr is all that
// GeneralVariables is given to work from.
TEST(StartupTest, TopSafeAreaIsTheUnsafeBandInUnitsOfA2500HighScreen) {
    World world;
    Screen screen;
    screen.width = 1080;
    screen.height = 2400;
    world.SetService<Screen>(&screen);
    GameMgr* gm = world.CreateObject("gm")->AddComponent<GameMgr>();
    screen.safeArea = Rect{0, 0, 1080, 2300};
    // The safe area ends 100 px below the top of a 2400 px screen, and 100 / 2400 * 2500 =
    // 104.1667. Each check builds a new GeneralVariables after the area is set, so the value
    // belongs to the current area.
    EXPECT_NEAR(GeneralVariables(gm).topSafeAreaUI, 104.1667f, 1e-3);
    screen.safeArea = Rect{0, 0, 1080, 2400};
    EXPECT_EQ(GeneralVariables(gm).topSafeAreaUI, 0.0f);
    GeneralVariables gv(gm);
    EXPECT_EQ(gv.TimeDelaySpawnWeapon.size(), 14u);
    // A weapon without a cooldown gives an empty optional, not zero, so callers must test the
    // result before they dereference it.
    EXPECT_FALSE(gv.CooldownOf(WeaponType::Laser).has_value());
    EXPECT_FALSE(gv.CooldownOf(WeaponType::None).has_value());
    EXPECT_FLOAT_EQ(*gv.CooldownOf(WeaponType::SpaceWorm), 6.5f);
}

// A copy of the build's data with one file changed.
fs::path BrokenData(const std::string& tag, const std::string& file, const std::string& text) {
    fs::path dir = TempDir(tag);
    // Without an overwrite option fs::copy fails on a file that already exists, so dir must not
    // hold a filled data folder yet.
    fs::copy(BuildData(), dir / "data", fs::copy_options::recursive);
    // Opening the stream empties the file or creates it, so the text replaces the whole content.
    // The temporary stream closes at the end of the statement, which puts everything on disk
    // before a game opens the file.
    std::ofstream(dir / "data" / file) << text;
    return dir;
}

// The command line: flags are read into the options, and a bad one fails naming the flag.
TEST(StartupTest, CommandLineFlagsAreReadAndABadOneIsNamed) {
    const Result<Options> good = ParseOptions({"--headless", "--frames", "3", "--window", "100x200", "--set",
                                               "a=b", "--network", "none", "--present", "gl"});
    ASSERT_TRUE(good.Ok()) << good.Error().What();
    EXPECT_TRUE(good.Value().headless);
    EXPECT_EQ(good.Value().frames, 3);
    EXPECT_EQ(good.Value().windowWidth, 100);
    EXPECT_EQ(good.Value().windowHeight, 200);
    EXPECT_EQ(good.Value().settingOverrides, std::vector<std::string>{"a=b"});
    EXPECT_EQ(good.Value().network, NetworkReachability::NotReachable);
    EXPECT_TRUE(good.Value().presentThroughGl);

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Messages are compared whole, so a change of wording must be made here too. The --bogus case
    // also has a bad --frames after it, which pins down that the first bad flag is the one
    // reported. The last four cases hold flags that are fine one by one and fail only for a
    // missing or clashing partner.
    const std::vector<Case> cases = {
        {{"--frames", "x"}, "--frames needs a number of frames, not x"},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--window", "100"}, "--window needs WIDTHxHEIGHT, not 100"},
        {{"--present", "fast"}, "--present needs auto or gl, not fast"},
        {{"--bogus", "--frames", "x"}, "unknown flag --bogus"},
        {{"--out", "a.png"}, "--out goes with --render-model"},
        {{"--render-model", "Weapons/Bigrocket"}, "--render-model needs --out NAME.png"},
        {{"--render-list", "list.txt"}, "--render-list needs --out-dir DIR"},
        {{"--render-list", "list.txt", "--out-dir", "d", "--render-model", "M", "--out", "m.png"},
         "--render-list and --render-model do not mix"},
    };
    for (const Case& c : cases) {
        const Result<Options> parsed = ParseOptions(c.args);
        ASSERT_FALSE(parsed.Ok()) << c.error;
        EXPECT_EQ(parsed.Error().What(), c.error);
    }
}

TEST(StartupTest, BrokenDataEndsStartUpWithOneLineNamingTheFileAndANonZeroExit) {
    // The expected texts are fragments, to be found somewhere in stderr. Rows of a table count
    // from the header as row 1, so the bad Mars entry is row 3, column 2. For JSON the number
    // after the file name is the line of the fault, so the line breaks inside the texts matter.
    struct Case {
        const char* file;
        // A std::string, because one case has zero bytes in it and gives its length of 14
        // explicitly; as a C string it would end after three bytes.
        std::string text;
        const char* expect;
    } cases[] = {
        {"dataPlanet.csv", "name,isUnlockByAds\nEarth,FALSE\nMars,perhaps\n",
         "dataPlanet: row 3, column 2 (isUnlockByAds)"},
        {"dataWeapon.csv", "", "dataWeapon: the table has no header row"},
        {"dataWeapon.csv", "name;isUnlockByAds\nLaser;FALSE\n", "dataWeapon: row 1: the header names none"},
        {"dataPlanet.csv", std::string("\xff\xfen\0a\0m\0e\0\n\0E\0", 14), "dataPlanet: not a text table"},
        {"dataPlanet.csv", "\x13\x9c\xa7,\x01zz\n1,2\n", "dataPlanet: row 1: the header names none"},
        {"Manager/LayermaskPrefab.json",
         "{\n  \"components\": [\n    {\"type\": \"LayermaskMgr\", \"maskCorePlanet\": \"x\"}]}",
         "Manager/LayermaskPrefab.json:3: field \"maskCorePlanet\""},
        {"Manager/SpriteMgrPrefab.json", "{ not json", "Manager/SpriteMgrPrefab.json:1:"},
        {"Config/settings.json", "{\n  \"configHost\": \"user@config.example\"\n}",
         "Config/settings.json:2: field \"configHost\""},
        {"Effects/Huge.json",
         "{\"components\": [{\"type\": \"ParticleSystem\", \"rateOverTime\": 1000,\n"
         " \"maxParticles\": 2147483647}]}",
         "Effects/Huge.json:2: field \"maxParticles\""},
        {"Effects/Huge.json", "{\"components\": [{\"type\": \"ParticleSystem\", \"maxParticles\": -1}]}",
         "Effects/Huge.json:1: field \"maxParticles\""},
        {"Effects/Huge.json", "{\"components\": [{\"type\": \"ParticleSystem\", \"shape\": 99}]}",
         "Effects/Huge.json:1: field \"shape\""},
        {"Effects/Huge.json", "{\"components\": [{\"type\": \"LightningBolt\", \"segments\": 100000000}]}",
         "Effects/Huge.json:1: field \"segments\""},
    };
    for (auto& c : cases) {
        fs::path dir = BrokenData("broken", c.file, c.text);
        // Five frames end long before Home is asked for, so all these files, the effect included,
        // have to be checked during start-up itself.
        Options o = HeadlessOptions(dir / "profile", 5);
        o.dataDir = (dir / "data").string();
        ::testing::internal::CaptureStderr();
        int code;
        {
            // The inner scope destroys the app before the capture is read, so anything it prints
            // while closing is in err as well.
            GameApp app(o);
            code = app.Run();
        }
        // This also ends the capture. Googletest allows one stderr capture at a time, so each pass
        // must close its own before the next begins.
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(code, 0) << c.file;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.file << ": " << err;
        // Shows that the copied folder passed as a complete one, so the run ended because of the
        // spoiled file and not for want of generated assets.
        EXPECT_EQ(err.find("generated assets missing"), std::string::npos) << c.file << ": " << err;
        fs::remove_all(dir);
    }
}

// Every text read whole from the data folder has a bound on its size, checked before it is read: an
// oversized file (here a sparse one, so the test writes nothing) is refused with one line naming the
// file and the bound, and every one but the mixer stops the game.
TEST(StartupTest, AnOversizedDataFileIsRefusedNamingTheFileAndItsBound) {
    // 4u << 20 is 4,194,304 bytes and 8u << 20 is 8,388,608. Each case is one byte over its bound,
    // the smallest size that counts as larger. The bound does not follow from the extension:
    // UIStyle.json has the smaller one.
    constexpr std::uintmax_t kTable = 4u << 20, kJson = 8u << 20;
    struct Case {
        const char* file;
        std::uintmax_t bytes;
        const char* expect;
        bool stops = true;  // a broken mixer is logged and the game plays on without it
    } cases[] = {
        {"dataPlanet.csv", kTable + 1, "dataPlanet.csv: the file is larger than 4 MiB"},
        {"Config/UIStyle.json", kTable + 1, "Config/UIStyle.json: the file is larger than 4 MiB"},
        {"Config/settings.json", kJson + 1, "Config/settings.json: the file is larger than 8 MiB"},
        {"Manager/SpriteMgrPrefab.json", kJson + 1,
         "Manager/SpriteMgrPrefab.json: the file is larger than 8 MiB"},
        {"Scenes/Home.json", kJson + 1, "Scenes/Home.json: the file is larger than 8 MiB"},
        {"Materials/Planets/FakeCore.mat", kJson + 1,
         "Materials/Planets/FakeCore.mat: the file is larger than 8 MiB"},
        {"MainMixed.json", kJson + 1, "MainMixed.json: the file is larger than 8 MiB", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path dir = BrokenData("oversized", c.file, "");
        // resize_file needs an existing file, which BrokenData has just written empty. The added
        // bytes read as zeros and would not parse either, so the message, not the exit code alone,
        // proves that the size was the reason.
        fs::resize_file(dir / "data" / c.file, c.bytes);
        Options o = HeadlessOptions(dir / "profile", 70);  // the planet's materials load with Home
        o.dataDir = (dir / "data").string();
        ::testing::internal::CaptureStderr();
        int code;
        {
            GameApp app(o);
            code = app.Run();
        }
        std::string err = ::testing::internal::GetCapturedStderr();
        // Checks both directions: the mixer case must end with code 0 and still have logged its
        // line.
        EXPECT_EQ(code != 0, c.stops);
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        fs::remove_all(dir);
    }
}

// The repository's data/ holds the authored files only; its sounds and textures are made by the
// build. Started on it, the game says so and what to pass instead.
TEST(StartupTest, TheRepositorysDataFolderIsRefusedWithWhatToDoInstead) {
    Options o = HeadlessOptions(TempDir("source_data"), 5);
    o.dataDir = VELMORA_SOURCE_DIR "/data";
    ::testing::internal::CaptureStderr();
    int code;
    {
        GameApp app(o);
        code = app.Run();
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    EXPECT_NE(err.find("generated assets missing: run ./scripts/play, or pass the build's data folder"),
              std::string::npos)
        << err;
}

TEST(StartupTest, ABrokenHomeSceneStopsTheGameWithItsOneLineAndExitCodeOne) {
    // The table itself is well formed, a header and the rows P0 to P29, so it passes the reading
    // of tables and fails only when it is compared with the scene's nine planets. The string is
    // static and unchanged, which keeps the pointer taken from it below valid for the whole test.
    static const std::string thirty = [] {
        std::string t = "name,isUnlockByAds\n";
        for (int i = 0; i < 30; ++i) t += "P" + std::to_string(i) + ",FALSE\n";
        return t;
    }();
    const char* kThirtyPlanets = thirty.c_str();
    struct Case {
        const char* file;
        const char* text;  // null: the file is removed
        const char* expect;
    } cases[] = {
        {"Materials/Planets/EarthSurface.mat", "{\"shader\": 3}", "Materials/Planets/EarthSurface"},
        {"Materials/Planets/FakeCore.mat", "{ broken", "Materials/Planets/FakeCore"},
        {"Materials/Planets/SaturnRing.mat", "{\"floats\": {\"_Glossiness\": \"high\"}}",
         "Materials/Planets/SaturnRing"},
        {"Scenes/Home.json", "{\"objects\": [\n{\"name\": \"x\", \"layer\": \"high\"}]}",
         "Scenes/Home.json:2:"},
        {"Scenes/Home.json", nullptr, "Scenes/Home.json"},
        {"dataPlanet.csv", kThirtyPlanets, "dataPlanet: the table has 30 planets but the scene has 9"},
    };
    for (auto& c : cases) {
        // A std::string must not be built from a null pointer, so the null case first writes an
        // empty file and then removes it. That makes it a test of a missing scene, not of an empty
        // one.
        fs::path dir = BrokenData("brokenhome", c.file, c.text ? c.text : "");
        if (!c.text) fs::remove(dir / "data" / c.file);
        Options o = HeadlessOptions(dir / "profile", 70);  // Home is loaded after 0.6 s
        o.dataDir = (dir / "data").string();
        ::testing::internal::CaptureStderr();
        int code;
        {
            GameApp app(o);
            code = app.Run();
        }
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1) << c.file;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.file << ": " << err;
        fs::remove_all(dir);
    }
}

}  // namespace
