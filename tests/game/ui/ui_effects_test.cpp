#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/ui.h"
#include "game/objects/SimplePool.h"
#include "game/services/AdsMgr.h"
#include "game/services/Applovin.h"
#include "game/shell/GameMgr.h"
#include "game/ui/AnimationTriggerBaseEvent.h"
#include "game/ui/UltilEffect.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Steps are the smaller of the split and the distance; each step's value is rounded half to even.
TEST(UltilEffectTest, StepsAndRoundedValues) {
    struct Case {
        int start, target, split;
        long long steps;
        std::vector<long long> values;  // steps 0, 1, ...
    } cases[] = {
        {0, 100, 10, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {0, 3, 10, 3, {0, 1, 2}},
        {0, 5, 2, 2, {0, 2}},        // 2.5 rounds to the even 2
        {1, 6, 2, 2, {1, 4}},        // 3.5 rounds to the even 4
        {0, 7, 4, 4, {0, 2, 4, 5}},  // 1.75, 3.5, 5.25
        {5, 5, 10, 0, {}},
        {9, 2, 10, -7, {}},
        {0, 10, 0, 0, {}},
        {INT_MIN, INT_MAX, 2, 2, {INT_MIN, 0}},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.start) + " to " + std::to_string(c.target) + " in " + std::to_string(c.split);
        EXPECT_EQ(UltilEffect::Steps(c.start, c.target, c.split), c.steps) << what;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(UltilEffect::ValueAt(static_cast<long long>(i), c.steps, c.start, c.target),
                      c.values[i])
                << what << " step " << i;
    }
    EXPECT_EQ(UltilEffect::Format("{0} pts", 7), "7 pts");
    EXPECT_EQ(UltilEffect::Format("Score: {0:N0}!", 12), "Score: 12!");
    EXPECT_EQ(UltilEffect::Format("no placeholder", 3), "no placeholder");
}

struct GameUITest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(g.BootToHome()); }
    PlanetGame g{PlanetGame::Headless("ui_effects")};
};

// The count shows the start first and the target last, one tick per step, in game time, on a UI
// text or a text in the scene; a count with nowhere to go shows its target at once.
TEST_F(GameUITest, TheCountUpShowsEachStepThenTheTarget) {
    GameObject* o = g.world().CreateObject("score");
    auto* label = o->AddComponent<UIText>();
    UltilEffect effect(g.world().Service<GameMgr>());
    int ticks = 0;
    std::vector<std::string> shown;
    effect.EffectIncreaseText(label, 0, 100, 1.0f, 10, "{0}", [&] { ++ticks; });
    shown.push_back(label->text);
    for (int i = 0; i < 120; ++i) {
        g.Frames(1);
        if (label->text != shown.back()) shown.push_back(label->text);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
    EXPECT_EQ(ticks, 10);

    ticks = 0;
    effect.EffectIncreaseText(label, 8, 3, 1.0f, 10, "{0} left", [&] { ++ticks; });
    EXPECT_EQ(label->text, "3 left") << "steps <= 0: the target at once";
    EXPECT_EQ(ticks, 0);

    // The same count on a text standing in the scene: 0 to 3 in three steps of a third of a second.
    auto* score = g.world().CreateObject("score3d")->AddComponent<WorldText>();
    effect.EffectIncreaseText(score, 0, 3, 0.9f, 10, "{0} pts", [&] { ++ticks; });
    shown = {score->text};
    for (int i = 0; i < 120; ++i) {
        g.Frames(1);
        if (score->text != shown.back()) shown.push_back(score->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0 pts", "1 pts", "2 pts", "3 pts"}));
    EXPECT_EQ(ticks, 3);
}

// Animation events reach the receiver on the animator's object by name: a pooled popup returns
// to its pool, a panel hides, an interstitial is asked for, an object not from the pool is
// destroyed; other names are not its.
TEST_F(GameUITest, AnimationEventsHideDespawnOrDestroyTheirObject) {
    GameObject* tpl = g.world().CreateTemplateObject("PopupT");
    tpl->AddComponent<AnimationTriggerBaseEvent>();
    GameObject* popup = SimplePool::Spawn(tpl, {0, 0, 0}, Quaternion{1, 0, 0, 0});
    auto fire = [](GameObject* o, const char* name) {
        bool handled = false;
        for (auto& c : o->components()) handled = c->OnAnimationEvent(name) || handled;
        return handled;
    };
    EXPECT_TRUE(fire(popup, "DespawnSelf"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(SimplePool::pools(g.world()).pools.at(tpl)->InactiveCount(), 1);

    GameObject* panel = g.world().CreateObject("containPlanet");
    panel->AddComponent<AnimationTriggerBaseEvent>();
    EXPECT_FALSE(fire(panel, "EnterGame")) << "not a name this receiver has";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(fire(panel, "DisableSelf"));
    EXPECT_FALSE(panel->activeSelf());

    GameObject* loose = g.world().CreateObject("loose");
    loose->AddComponent<AnimationTriggerBaseEvent>();
    ObjectRef ref(loose);
    EXPECT_TRUE(fire(loose, "DespawnSelf")) << "not from a pool: destroyed with the pool's warning";
    EXPECT_EQ(ref.Get(), nullptr);
    // The interstitial request goes to the ads manager once an interstitial is loaded.
    AdsMgr& ads = *g.world().Service<GameMgr>()->adsMgr;
    for (int i = 0; i < 90 * 30 && !ads.CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial); ++i)
        g.Frames(1);
    ASSERT_TRUE(ads.CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial));
    const int shown = ads.applovin()->interstitialsShown;
    GameObject* popupAds = g.world().CreateObject("PopupVideo");
    popupAds->AddComponent<AnimationTriggerBaseEvent>();
    EXPECT_TRUE(fire(popupAds, "ShowInterAds"));
    EXPECT_EQ(ads.applovin()->interstitialsShown, shown + 1);

    GameObject* doomed = g.world().CreateObject("doomed");
    doomed->AddComponent<AnimationTriggerBaseEvent>();
    ObjectRef doomedRef(doomed);
    EXPECT_TRUE(fire(doomed, "DestroySelf"));
    EXPECT_EQ(doomedRef.Get(), nullptr);
}

}  // namespace
