#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/image_io.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Runs the real executable, drawn offscreen by Mesa (its drivers' leftovers are not ours to
// leak-check, as for the other rendered runs).
int RenderModel(const fs::path& profile, const std::string& args, const fs::path& log,
                const std::string& video = "offscreen") {
    std::string cmd = "SDL_VIDEODRIVER=" + video + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
                      std::string(VELMORA_GAME_EXE) + "' --data '" VELMORA_BINARY_DIR "/data' --profile '" +
                      profile.string() + "' " + args + " > '" + log.string() + "' 2>&1";
    return std::system(cmd.c_str());
}

TEST(RenderModelTest, WeaponTemplateBecomesAPngOfTheAskedSize) {
    const fs::path dir = fs::temp_directory_path() / ("velmora_render_model_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RenderModel(dir, "--render-model Weapons/Bigrocket --out bigrocket.png --size 96",
                          dir.string() + ".log"),
              0);
    auto png = LoadPng((dir / "RenderModel/bigrocket.png").string());
    ASSERT_TRUE(png.Ok()) << png.Error().What();
    const Image& img = png.Value();
    ASSERT_EQ(img.width, 96);
    ASSERT_EQ(img.height, 96);
    int drawn = 0, clear = 0, red = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            auto c = img.At(x, y);
            if (c.a == 0) ++clear;
            if (c.a == 255) ++drawn;
            if (c.a == 255 && c.r > c.g + 60 && c.r > c.b + 60) ++red;
        }
    // The rocket fills a good part of the frame on a transparent background, and its red parts show.
    EXPECT_GT(drawn, 96 * 96 / 20);
    EXPECT_GT(clear, 96 * 96 / 4);
    EXPECT_GT(red, 20);
    // Its edges are background: the model is framed inside the picture.
    for (int i = 0; i < 96; ++i) {
        EXPECT_EQ(img.At(i, 0).a, 0);
        EXPECT_EQ(img.At(0, i).a, 0);
    }
    // File names with a folder part are refused, and nothing is written outside RenderModel/.
    for (const char* bad : {"../escape.png", "a/b.png", "a\\\\b.png", "..png"})
        EXPECT_NE(RenderModel(dir, std::string("--render-model Weapons/Bigrocket --out '") + bad + "'",
                              dir.string() + ".bad.log"),
                  0)
            << bad;
    EXPECT_FALSE(fs::exists(dir / "escape.png"));
    EXPECT_NE(RenderModel(dir, "--render-model Weapons/NoSuchThing --out x.png", dir.string() + ".bad.log"),
              0);
    // Particles only: that there is nothing to draw is said, not saved as an empty picture.
    EXPECT_NE(RenderModel(dir, "--render-model Effects/EffectRocketExplosion --out x.png",
                          dir.string() + ".bad.log"),
              0);
    EXPECT_FALSE(fs::exists(dir / "RenderModel/x.png"));
    fs::remove_all(dir);
}

// How much of a picture is drawn, and how much of that in colour.
struct Coverage {
    int drawn = 0, coloured = 0;
};
Coverage CoverageOf(const Image& img) {
    Coverage c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (auto p = img.At(x, y); p.a > 128) {
                ++c.drawn;
                if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 40) ++c.coloured;
            }
    return c;
}

// One run takes every picture of a list: templates gathered in one object, children hidden, and
// a particles-only effect, which shows only because its effects play. A broken list names its file
// and line and writes nothing; without a renderer the exit code says so.
TEST(RenderModelTest, AListOfPicturesInOneRun) {
    const fs::path dir = fs::temp_directory_path() / ("velmora_render_list_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    std::ofstream(dir / "list.json") << R"({"size": 64, "view": {"supersample": 2, "lightLook": [0, -1, -1]},
      "pictures": [
        {"name": "pair", "object": {"children": [{"template": "Weapons/Smallrocket"},
                                                 {"template": "Weapons/Smallrocket", "position": [0.5, 0, 0]}]}},
        {"name": "ship", "object": {"template": "Weapons/ShipShield2"}, "hide": ["Shield"]},
        {"name": "burst", "object": {"template": "Effects/EffectRocketExplosion"}, "effects": true,
         "playSeconds": 0.1}
      ]})";
    ASSERT_EQ(RenderModel(dir,
                          "--render-list '" + (dir / "list.json").string() + "' --out-dir '" +
                              (dir / "out").string() + "'",
                          dir.string() + ".log"),
              0);
    for (const char* name : {"pair", "ship", "burst"}) {
        auto png = LoadPng((dir / "out" / (std::string(name) + ".png")).string());
        ASSERT_TRUE(png.Ok()) << name << ": " << png.Error().What();
        ASSERT_EQ(png.Value().width, 64) << name;
        const Coverage c = CoverageOf(png.Value());
        EXPECT_GT(c.drawn, 64 * 64 / 20) << name;
        EXPECT_GT(c.coloured, c.drawn / 10) << name;
        EXPECT_EQ(png.Value().At(0, 0).a, 0) << name;
    }

    std::ofstream(dir / "bad.json")
        << "{\"pictures\": [\n  {\"name\": \"x\", \"object\": {},\n   \"zoom\": 2}]}";
    const fs::path badLog = dir.string() + ".bad.log";
    EXPECT_EQ(WEXITSTATUS(RenderModel(dir,
                                      "--render-list '" + (dir / "bad.json").string() + "' --out-dir '" +
                                          (dir / "bad").string() + "'",
                                      badLog)),
              1);
    std::stringstream said;
    said << std::ifstream(badLog).rdbuf();
    EXPECT_NE(said.str().find("bad.json:3"), std::string::npos) << said.str();
    EXPECT_FALSE(fs::exists(dir / "bad"));

    EXPECT_EQ(WEXITSTATUS(RenderModel(dir,
                                      "--render-list '" + (dir / "list.json").string() + "' --out-dir '" +
                                          (dir / "none").string() + "'",
                                      badLog, "dummy")),
              3);
    EXPECT_FALSE(fs::exists(dir / "none"));
    fs::remove_all(dir);
}

}  // namespace
