#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/game_run.h"
#include "tests/support/png_pixels.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

PngPixels Screenshot(const fs::path& dir, const std::string& tag, int frames) {
    // Play; the interstitial the gameplay screen asks for on entering is closed at its close button
    // (top right); then the video that unlocks a locked planet.
    std::ofstream(dir / "play.txt") << "1.0 key Return\n1.8 down 655 1215\n1.85 up 655 1215\n2.6 key U\n";
    fs::path png = dir / (tag + ".png");
    std::string cmd =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
        std::string(VELMORA_GAME_EXE) + "' --fixed-step --frames " + std::to_string(frames) +
        " --network local --set adNetwork.loadSeconds=0.5 --set adNetwork.closeButtonSeconds=0.3 --replay '" +
        (dir / "play.txt").string() + "' --data '" + BuildData() + "' --profile '" +
        (dir / (tag + "_profile")).string() + "' --screenshot '" + png.string() + "' > '" +
        (dir / (tag + ".log")).string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return ReadPngPixels(png);
}

int Bright(glm::ivec4 c) {
    return c.r + c.g + c.b;
}

// In play the banner is an opaque black strip along the bottom, 50 dp high, with a planet of the
// game for its picture; a rewarded video then covers the whole window with its own backdrop and
// progress bar, and the banner steps aside under it.
TEST(AdsRenderedTest, TheBannerStripInPlayThenTheRewardedVideoOverEverything) {
    fs::path dir = TempDir("ads_rendered");
    const int strip = static_cast<int>(326.0f / 160.0f * 50.0f);  // 101 pixels
    PngPixels play = Screenshot(dir, "banner", 210);
    ASSERT_EQ(play.w, 720);
    ASSERT_EQ(play.h, 1280);
    int black = 0, total = 0;
    for (int x = 100; x < 700; x += 4, ++total)
        if (Bright(play.At(x, 3)) < 10) ++black;
    EXPECT_GT(black, total * 9 / 10) << "the strip's background is opaque black";
    EXPECT_GT(Bright(play.At(strip / 2, strip / 2)), 120) << "the house ad's planet sits at its left";
    int caption = 0;
    for (int y = 0; y < strip; ++y)
        for (int x = strip; x < 600; x += 2)
            if (Bright(play.At(x, y)) > 600) ++caption;
    EXPECT_GT(caption, 50) << "and its caption is written beside it";

    PngPixels video = Screenshot(dir, "video", 320);
    const glm::ivec4 backdrop = video.At(30, 640);
    EXPECT_LT(Bright(backdrop), 60);
    EXPECT_GT(backdrop.b, backdrop.r) << "the ad's own dark blue backdrop, not the game";
    const glm::ivec4 bar = video.At(74, static_cast<int>(0.1f * 1280) + 4);
    EXPECT_GT(bar.r, 200) << "the progress bar has begun to fill in gold";
    EXPECT_GT(bar.r, bar.b + 100);
    int bright = 0;
    for (int y = 0; y < strip; ++y)
        for (int x = 0; x < 720; x += 2)
            if (Bright(video.At(x, y)) > 300) ++bright;
    EXPECT_EQ(bright, 0) << "nothing of the banner shows through the video";
}

}  // namespace
