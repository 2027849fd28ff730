#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/e2e/game_run.h"
#include "tests/support/png_pixels.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

// Runs the real game in a window drawn offscreen by Mesa and reads its last frame. The game runs as
// its own process: the GL and sound drivers Mesa and SDL load and unload leave allocations behind
// that the leak checker can no longer attribute, so leak checking stays with the headless tests.
PngPixels Screenshot(const fs::path& dir, const std::string& tag, int frames, const std::string& extra = "") {
    fs::path png = dir / (tag + ".png");
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
                      std::string(VELMORA_GAME_EXE) + "' --fixed-step --frames " + std::to_string(frames) +
                      extra + " --data '" + BuildData() + "' --profile '" + (dir / "profile").string() +
                      "' --screenshot '" + png.string() + "' > '" + (dir / (tag + ".log")).string() +
                      "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return ReadPngPixels(png);
}

TEST(RenderedGameTest, LoadingOverlayOverTheSkyThenThePlanetAtHome) {
    fs::path dir = TempDir("rendered");
    PngPixels loading = Screenshot(dir, "loading", 30);
    ASSERT_EQ(loading.w, 720);
    ASSERT_EQ(loading.h, 1280);
    // The progress bar's filled part is orange; its empty part is faint.
    glm::ivec4 filled = loading.At(160, 255);
    EXPECT_GT(filled.r, 200);
    EXPECT_GT(filled.r, filled.b + 100);
    // Not an empty clear colour: the sky behind the overlay has stars and nebula.
    int lit = 0;
    for (int y = 7; y < 1280; y += 8)
        for (int x = 0; x < 720; x += 8)
            if (loading.At(x, y).r + loading.At(x, y).g + loading.At(x, y).b > 90) ++lit;
    EXPECT_GT(lit, 40);

    PngPixels home = Screenshot(dir, "home", 220);
    glm::ivec4 centre = home.At(360, 719);
    EXPECT_GT(centre.r + centre.g + centre.b, 120) << "the planet fills the middle of the screen";
    glm::ivec4 overlay = home.At(160, 255);
    EXPECT_LT(overlay.r - overlay.b, 100) << "the loading overlay has hidden itself";
}

// The home screen's play button is drawn with its label; after a press on it the gameplay screen's
// weapon bar stands along the bottom with the weapons' names written on it.
TEST(RenderedGameTest, TheHomeScreenThenTheWeaponBarInPlay) {
    fs::path dir = TempDir("rendered_screens");
    auto white = [](const PngPixels& png, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (glm::ivec4 c = png.At(x, y); c.r > 220 && c.g > 220 && c.b > 220) ++n;
        return n;
    };
    PngPixels home = Screenshot(dir, "home", 150, " --network none");
    ASSERT_EQ(home.w, 720);
    glm::ivec4 button = home.At(240, 99);
    EXPECT_GT(button.b, button.r + 80) << "the play button's blue";
    EXPECT_GT(white(home, 300, 85, 480, 160), 300) << "its label";

    std::ofstream(dir / "play.txt") << "1.5 tap footer/bt_play\n";
    PngPixels play =
        Screenshot(dir, "play", 330, " --network none --replay '" + (dir / "play.txt").string() + "'");
    ASSERT_EQ(play.w, 720);
    int bluish = 0, total = 0;
    for (int y = 45; y <= 219; y += 6)
        for (int x = 20; x < 700; x += 6, ++total)
            if (glm::ivec4 c = play.At(x, y); c.b > c.r + 20) ++bluish;
    EXPECT_GT(bluish, total / 2) << "the weapon bar's panel";
    EXPECT_GT(white(play, 10, 30, 710, 180), 400) << "the weapons' names";
}

// A landscape window in play, then F11: the window fills the display (Mesa's offscreen one is
// 1024 x 768) and the frame and the screens follow it, the weapon bar along the new bottom edge,
// the settings gear in the top-left corner and the planet in the middle.
TEST(RenderedGameTest, F11FillsTheDisplayAndTheScreensFollowTheNewSize) {
    fs::path dir = TempDir("rendered_f11");
    std::ofstream(dir / "f11.txt") << "1.0 key Return\n1.5 key F11\n";
    PngPixels png = Screenshot(
        dir, "f11", 230, " --window 1280x720 --network none --replay '" + (dir / "f11.txt").string() + "'");
    ASSERT_EQ(png.w, 1024);
    ASSERT_EQ(png.h, 768);
    int bluish = 0, total = 0;
    for (int y = 18; y < 128; y += 5)  // y from the bottom row
        for (int x = 20; x < 1004; x += 6, ++total)
            if (glm::ivec4 c = png.At(x, y); c.b > c.r + 20) ++bluish;
    EXPECT_GT(bluish, total / 2) << "the weapon bar's panel across the bottom";
    int gear = 0;
    for (int y = 708; y < 748; ++y)
        for (int x = 20; x < 60; ++x)
            if (glm::ivec4 c = png.At(x, y); c.r > 200 && c.g > 200 && c.b > 200) ++gear;
    EXPECT_GT(gear, 80) << "the settings gear, top left";
    glm::ivec4 planet = png.At(512, 467);
    EXPECT_GT(planet.r + planet.g + planet.b, 150) << "the planet in the middle";
}

}  // namespace

// The hull is drawn lean (grouped, simplified, the parts under the unbroken skin left out) and the
// picture is the one the whole hull gives: after the laser has dug a crater and dragged a burn
// towards the rim, the two frames differ in no more than a few scattered pixels.
TEST(RenderedGameTest, TheLeanHullDrawsTheSamePictureAsTheWholeOne) {
    fs::path dir = TempDir("rendered_hull");
    std::ofstream(dir / "laser.txt") << "1.5 key Return\n3.0 key 1\n3.1 down 360 640\n3.6 move 420 700\n"
                                        "4.2 move 500 780\n4.8 move 560 860\n5.0 up 560 860\n";
    const std::string replay = " --network none --replay '" + (dir / "laser.txt").string() + "'";
    PngPixels lean = Screenshot(dir, "lean", 330, replay);
    PngPixels whole = Screenshot(dir, "whole", 330, replay + " --set leanHull=false");
    ASSERT_EQ(lean.w, whole.w);
    ASSERT_EQ(lean.h, whole.h);
    int differ = 0, rock = 0;
    for (int y = 0; y < lean.h; ++y)
        for (int x = 0; x < lean.w; ++x) {
            const glm::ivec4 d = glm::abs(lean.At(x, y) - whole.At(x, y));
            if (std::max({d.r, d.g, d.b}) > 40) ++differ;
            if (const glm::ivec4 c = whole.At(x, y); c.r > 150 && c.g < c.r - 60 && c.b < 80) ++rock;
        }
    EXPECT_GT(rock, 200) << "the crater's glowing rock is in the picture";
    EXPECT_LT(differ, 200) << "of " << lean.w * lean.h << " pixels";
}
