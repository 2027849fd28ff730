#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/game/planet/planet_game.h"
#include "tests/support/png_pixels.h"

using namespace velmora;
using namespace velmora::testing;
namespace fs = std::filesystem;

namespace {

PngPixels Shot(PlanetGame& g, const fs::path& file) {
    if (!g.app().SaveScreenshot(file.string())) return {};
    return ReadPngPixels(file);
}

int Difference(glm::ivec4 a, glm::ivec4 b) {
    glm::ivec4 d = glm::abs(a - b);
    return d.x + d.y + d.z;
}

// How many pixels of a 9 x 9 grid, `step` pixels apart around (x, y), differ by more than `by`.
int Changed(const PngPixels& a, const PngPixels& b, int x, int y, int step, int by) {
    int n = 0;
    for (int j = -4; j <= 4; ++j)
        for (int i = -4; i <= 4; ++i)
            if (Difference(a.At(x + i * step, y + j * step), b.At(x + i * step, y + j * step)) > by) ++n;
    return n;
}

// The rendered game: the home carousel shows the chosen planet, and a crater carved in play shows
// on screen where it was carved, and only there.
TEST(RenderedPlanetTest, TheCarouselShowsThePlanetAndACraterShowsWhereItWasCarved) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    fs::path dir = TempDir("rendered_planet");
    Options o = HeadlessOptions(dir / "profile", -1);
    o.headless = false;
    o.fixedStep = true;
    PlanetGame g(o);
    ASSERT_TRUE(g.BootToHome());
    g.Seconds(0.8f);  // the first-loading overlay has faded by then
    PngPixels earth = Shot(g, dir / "home_earth.png");
    ASSERT_EQ(earth.w, 720);
    ASSERT_EQ(earth.h, 1280);
    const int cx = 360, cy = 700;  // the planet at home sits a little above the middle
    EXPECT_GT(earth.At(cx, cy).x + earth.At(cx, cy).y + earth.At(cx, cy).z, 120)
        << "a lit planet in the middle";

    g.pm().SlidePlanet(true, false);
    g.Seconds(0.4f);
    ASSERT_EQ(g.pm().currentPlanet, 8);
    PngPixels venus = Shot(g, dir / "home_venus.png");
    EXPECT_GT(Changed(earth, venus, cx, cy, 30, 60), 60) << "another planet has come to the centre";

    g.pm().EnterGameplay();
    g.Frames(2);
    PngPixels untouched = Shot(g, dir / "play.png");
    // Carve where the camera looks: that point is drawn at the middle of the screen.
    Transform& cam = *g.pm().maincam->transform();
    Vector3 o3 = cam.position(), d = cam.forward();
    float b = glm::dot(o3, d), c = glm::dot(o3, o3) - 8.0f * 8.0f;
    float t = -b - std::sqrt(b * b - c);
    g.pm().ForceDestroyAtPos(o3 + d * t, 2.5f, 1, 0, PaintType::PaintSphere, 2.5f, 1.0f);
    g.Frames(2);
    PngPixels carved = Shot(g, dir / "carved.png");
    // The crater (2.5 units across at 41 units: about 70 pixels) changes the middle of the screen...
    EXPECT_GT(Changed(untouched, carved, 360, 640, 6, 60), 60) << "the crater shows";
    // ... and leaves the planet's upper half as it was.
    EXPECT_LT(Changed(untouched, carved, 360, 880, 10, 30), 3) << "the rest of the planet is untouched";
}

}  // namespace
