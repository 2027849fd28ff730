#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/image_io.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Runs the real executable, drawn offscreen by Mesa (its drivers' leftovers are not ours to
// leak-check, as for the other rendered runs).
int RenderModel(const fs::path& profile, const std::string& args, const fs::path& log) {
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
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

}  // namespace
