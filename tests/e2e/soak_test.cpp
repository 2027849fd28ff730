// A long evening of play, headless at a fixed frame time, through the screens: every weapon key,
// clicks, drags, held presses, resets, planet switches and trips home through the settings. Nothing may fail,
// the pools stop growing once every weapon has been used and memory stays flat after that.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/ui/DesktopKeys.h"
#include "tests/game/planet/planet_game.h"

extern "C" __attribute__((weak)) std::size_t __sanitizer_get_current_allocated_bytes();

namespace velmora {
namespace {

using testing::PlanetGame;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultFrames = 3000;
#else
constexpr int kDefaultFrames = 20000;
#endif

int SoakFrames() {
    const char* env = std::getenv("VELMORA_SOAK_FRAMES");
    return env && std::atoi(env) > 0 ? std::atoi(env) : kDefaultFrames;
}

// Live heap bytes under the address sanitizer (its quarantine of freed blocks would swamp the
// resident size), else the resident size.
double MemoryInUse() {
    if (__sanitizer_get_current_allocated_bytes)
        return static_cast<double>(__sanitizer_get_current_allocated_bytes());
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0;
}

std::size_t PooledClones(World& world) {
    std::size_t n = 0;
    for (auto& [prefab, pool] : SimplePool::pools(world).pools) n += pool->all.size();
    return n;
}

TEST(SoakTest, EveryWeaponClicksDragsResetsAndSwitchesRunFlat) {
    const int frames = SoakFrames();
    // Offline, with every entry open as a watched video leaves it: no ad covers the screens and
    // every key deploys its weapon.
    Options options = PlanetGame::Headless("soak");
    options.network = NetworkReachability::NotReachable;
    PlanetGame g(options);
    ASSERT_TRUE(g.BootToHome());
    World& world = g.world();
    GameDataMgr& data = *world.Service<GameMgr>()->gameDataMgr;
    for (auto& row : data.dataPlanets) row.isUnlockByAds = false;
    for (auto& row : data.dataWeapons) row.isUnlockByAds = false;
    g.Key("Return");
    g.Frames(120);  // the home screen's closing and the loading overlay
    ASSERT_TRUE(g.pm().IsInGameplay());
    const Screen& screen = *world.Service<Screen>();
    const Vector2 centre{screen.width * 0.5f, screen.height * 0.5f};
    const long long start = world.time().frameCount;
    auto played = [&] { return static_cast<int>(world.time().frameCount - start); };

    // The first cycle through every weapon and action is the warm-up.
    double memoryAfterWarmUp = 0;
    std::size_t clonesAfterWarmUp = 0, objectsAfterWarmUp = 0;
    int cycle = 0;
    while (played() < frames) {
        for (int i = 0; i < static_cast<int>(std::size(DesktopKeys::kWeaponKeys)) && played() < frames; ++i) {
            g.Key(DesktopKeys::kWeaponKeys[i]);
            ASSERT_EQ(g.pm().weaponSelected, static_cast<WeaponType>(i + 1)) << DesktopKeys::kWeaponKeys[i];
            g.Event(InputEventKind::PointerDown, centre.x, centre.y);
            g.Event(InputEventKind::PointerUp, centre.x, centre.y);
            g.Frames(10);
            g.Drag(centre, centre + Vector2{160.0f, -220.0f});
            // A held press that wanders over the planet (the laser burns while held).
            g.Event(InputEventKind::PointerDown, centre.x - 40, centre.y);
            for (int f = 0; f < 20; ++f)
                g.Event(InputEventKind::PointerMove, centre.x - 40 + 4 * f, centre.y + 2 * f);
            g.Event(InputEventKind::PointerUp, centre.x + 40, centre.y + 40);
            g.Frames(25);
            if (i % 5 == 4) {
                g.Key("R");
                g.Frames(60);  // the loading overlay takes presses until it goes
            }
        }
        g.Key("Tab");
        g.Frames(60);
        if (cycle % 2 == 1) {
            g.Key("Escape");  // the settings
            g.Frames(5);
            ASSERT_TRUE(g.Tap("bt_home"));
            g.Frames(60);
            g.Key("Right");
            g.Frames(90);
            g.Key("Return");
            g.Frames(120);
            ASSERT_TRUE(g.pm().IsInGameplay());
        }
        if (cycle == 0) {
            memoryAfterWarmUp = MemoryInUse();
            clonesAfterWarmUp = PooledClones(world);
            objectsAfterWarmUp = world.AllObjects(false).size();
        }
        ++cycle;
    }
    ASSERT_GE(cycle, 2) << "the run must go on past its warm-up";
    EXPECT_EQ(world.handlerFailures(), 0);
    // Pools at a ceiling: later cycles reuse the clones; a few more appear only when a rarer variant
    // (one asteroid of several) or a busier moment first comes up. One lost clone per weapon use
    // would be hundreds.
    EXPECT_LE(PooledClones(world), 2 * clonesAfterWarmUp);
    EXPECT_LE(world.AllObjects(false).size(), 2 * objectsAfterWarmUp);
    const double growth = MemoryInUse() / memoryAfterWarmUp - 1.0;
    EXPECT_LT(growth, 0.10) << "memory in use grew by " << growth * 100 << " % after the warm-up";
    std::printf(
        "soak: %d frames, %d cycles, %zu pooled clones (%zu after warm-up), %zu objects (%zu), memory %+.1f "
        "%%\n",
        played(), cycle, PooledClones(world), clonesAfterWarmUp, world.AllObjects(false).size(),
        objectsAfterWarmUp, growth * 100);
}

}  // namespace
}  // namespace velmora
