/*
 * Runs the whole game headless to check a planet's heating: a glow and a fade that end in an
 * explosion 15 s after the first call, unless something replaces the planet first. HeatingGame
 * boots into play, counts planet-switch events and reads the surface's alpha and slice range, so
 * the tests judge the materials as well as the manager's flags. Boot has to succeed before the
 * other helpers are used. One test follows a heating to its end and through a reset; the other
 * interrupts it after 4 s and waits past the moment of the explosion.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/mesh_renderer.h"
#include "game/shell/GameEvents.h"
#include "game/shell/GameMgr.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Heating runs 15 s of game time; a coarser frame keeps these runs short.
constexpr float kFrame = 1.0f / 30.0f;

struct HeatingGame {
    int switches = 0;
    // Boot hands the event a pointer to the counter and a lambda holding this, so the struct must
    // not be moved afterwards. Declared after the counter, the game is destroyed before it.
    PlanetGame game{PlanetGame::Headless("heating", kFrame)};
    [[nodiscard]] bool Boot() {
        if (!game.BootToPlay()) return false;
        GameEvents::OnEventNoPara counter;
        counter.target = &switches;
        counter.call = [this] { ++switches; };
        // Subscribing only after the boot keeps switches raised during start-up out of the count.
        game.world().Service<GameMgr>()->gameEvents->onSwitchPlanet.Subscribe(counter);
        return true;
    }
    PlanetMgr& pm() { return game.pm(); }
    float alpha(int planet) {
        return game.surface(planet).gameObject()->GetComponent<MeshRenderer>()->material()->color().a;
    }
    float slice(int planet) { return pm().SurfaceMaterial(planet)->GetFloat("_SliceRange"); }
    [[nodiscard]] bool exploded() {
        return pm().targetPlanet->transform().position() == PlanetMgr::kExplodedPlanetPos;
    }
};

TEST(HeatingTest, HeatsOnceThenExplodesFifteenSecondsAfterTheFirstCall) {
    HeatingGame h;
    ASSERT_TRUE(h.Boot());
    PlanetMgr& pm = h.pm();
    double start = h.game.world().time().time;
    pm.HeatingPlanet();
    EXPECT_TRUE(pm.isHeating);
    h.game.Seconds(5.0f);
    float glow = h.slice(0), fade = h.alpha(0);
    EXPECT_GT(glow, 7.0f);
    EXPECT_LT(glow, 8.8f);
    EXPECT_LT(fade, 0.99f);
    EXPECT_GT(fade, 30.0f / 255.0f);
    pm.HeatingPlanet();  // a second laser ship reaching the planet
    h.game.Frames(1);
    EXPECT_GE(h.slice(0), glow) << "the glow did not start over";
    EXPECT_LE(h.alpha(0), fade) << "the fade did not start over";

    // Time is measured from the first call: about 5.03 s have gone by, so this runs some 9.9 s
    // more and stops two frames short of 15 s. The four frames below then cross the mark, at about
    // 15.07 s. Had the second call restarted the countdown, the explosion would come near 20 s and
    // be missed.
    h.game.Seconds(static_cast<float>(start + 15.0 - 2 * kFrame - h.game.world().time().time));
    EXPECT_FALSE(h.exploded());
    EXPECT_EQ(h.switches, 0);
    h.game.Frames(4);
    EXPECT_TRUE(h.exploded());
    EXPECT_EQ(h.switches, 1) << "the explosion sends every weapon back to the pool";
    EXPECT_EQ(h.game.ActiveInPool("EffectExplosionPlanet"), 1);
    EXPECT_FLOAT_EQ(h.slice(0), 8.8f);
    EXPECT_NEAR(h.alpha(0), 30.0f / 255.0f, 1e-3f);

    // Exploded stays exploded: more heat is ignored until the reset.
    pm.HeatingPlanet();
    EXPECT_FALSE(h.game.world().Service<TweenManager>()->IsActive(pm.tweenSliceRange));
    pm.ResetPlanet(pm.currentPlanet);
    EXPECT_FALSE(h.exploded());
    EXPECT_FALSE(pm.isHeating);
    EXPECT_FLOAT_EQ(h.slice(0), 7.0f);
    EXPECT_FLOAT_EQ(h.alpha(0), 1.0f);
}

// Whatever brings a fresh planet during the heating, the heating is over: no explosion follows.
TEST(HeatingTest, AResetSwitchOrReturnDuringHeatingNeverBlowsUpTheFreshPlanet) {
    struct Case {
        const char* what;
        std::function<void(PlanetMgr&)> act;
        int planetAfter;
    } cases[] = {
        {"reset", [](PlanetMgr& pm) { pm.ResetPlanet(pm.currentPlanet); }, 0},
        {"switch to Mars", [](PlanetMgr& pm) { pm.SwitchPlanet(2); }, 2},
        {"home and back",
         [](PlanetMgr& pm) {
             pm.BackToHome();
             pm.EnterGameplay();
         },
         0},
        {"home, then the carousel's next planet",
         [](PlanetMgr& pm) {
             pm.BackToHome();
             pm.SlidePlanet(false, false);
         },
         1},
    };
    for (const Case& c : cases) {
        HeatingGame h;
        ASSERT_TRUE(h.Boot()) << c.what;
        PlanetMgr& pm = h.pm();
        pm.HeatingPlanet();
        h.game.Seconds(4.0f);
        c.act(pm);
        EXPECT_EQ(pm.currentPlanet, c.planetAfter) << c.what;
        EXPECT_FALSE(pm.isHeating) << c.what;
        EXPECT_FLOAT_EQ(h.alpha(0), 1.0f) << c.what << ": the heated surface is opaque again";
        EXPECT_FLOAT_EQ(h.slice(c.planetAfter), pm.initialSliceDefaultValue[c.planetAfter]) << c.what;
        // 4 s before the act and 12 s after it make 16 s, so an explosion left pending from the
        // heating would have shown by now.
        h.game.Seconds(12.0f);
        EXPECT_FALSE(h.exploded()) << c.what;
        EXPECT_EQ(h.game.ActiveInPool("EffectExplosionPlanet"), 0) << c.what;
        EXPECT_FLOAT_EQ(h.alpha(0), 1.0f) << c.what << ": no fade carries on";
        EXPECT_FLOAT_EQ(h.alpha(c.planetAfter), 1.0f) << c.what << ": nor reaches the planet shown now";
        EXPECT_LT(h.slice(0), PlanetMgr::kHeatedSliceRange) << c.what << ": the glow never ran its course";
    }
}

}  // namespace
