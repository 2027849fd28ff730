/*
 * Checks how PlanetMgr tells a press on the UI from one beside it, over a table of platforms,
 * finger counts and query answers. Each row builds a fresh world, registers its services, feeds
 * the fingers in as one input frame and only then adds the manager, which takes its platform from
 * Screen. The row ends by destroying the manager and checking that its services are gone.
 */
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/pointer_over_ui.h"
#include "game/planet/PlanetMgr.h"

using namespace velmora;

namespace {

// The desktop asks only about the mouse; a device asks about the single finger down, and any other
// number of fingers counts as a press on the UI.
TEST(ClickOverUITest, DesktopAsksTheMouseDevicesAskTheOneFinger) {
    struct Case {
        const char* what;
        int platform;
        int fingers;
        bool mouseOverUI;
        bool fingerOverUI;
        bool installed;
        // True stands for a press that is free of the UI and false for one on it, as the "mouse
        // free" and "mouse on a button" rows show.
        bool expected;
    } cases[] = {
        {"desktop, no service: nothing is UI", 7, 0, false, false, false, true},
        {"desktop, mouse free", 7, 0, false, true, true, true},
        {"desktop, mouse on a button", 7, 0, true, false, true, false},
        {"desktop, one finger on a button, mouse free", 7, 1, false, true, true, true},
        {"desktop, one finger free, mouse on a button", 7, 1, true, false, true, false},
        {"device, one finger free", 1, 1, true, false, true, true},
        {"device, one finger on a button", 1, 1, false, true, true, false},
        {"device, no finger", 1, 0, false, false, true, false},
        {"device, two fingers", 1, 2, false, false, true, false},
        {"device, no service, one finger", 1, 1, false, false, false, true},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.platform = c.platform;
        Input input;
        PointerOverUI ui;
        World world;
        world.log().SetEcho(false);
        // Several rows give the mouse and the finger opposite answers, so asking about the wrong
        // one fails the row.
        ui.SetQuery([&](int id) { return id == PointerOverUI::kMouse ? c.mouseOverUI : c.fingerOverUI; });
        world.SetService<Screen>(&screen);
        world.SetService<Input>(&input);
        if (c.installed) world.SetService<PointerOverUI>(&ui);
        std::vector<InputEvent> events;
        for (int f = 0; f < c.fingers; ++f) {
            InputEvent e;
            e.kind = InputEventKind::TouchDown;
            e.fingerId = f;
            e.x = 100.0f + 50.0f * static_cast<float>(f);
            e.y = 200.0f;
            events.push_back(e);
        }
        input.NewFrame(events);
        auto* pm = world.CreateObject("PlanetMgr")->AddComponent<PlanetMgr>();
        EXPECT_EQ(pm->currentPlatform, c.platform) << c.what;
        EXPECT_EQ(pm->isClickOverUI(), c.expected) << c.what;
        EXPECT_EQ(world.Service<PlanetMgr>(), pm) << c.what;
        // The same object is registered under two types, and both entries have to be withdrawn
        // when it goes.
        EXPECT_EQ(world.Service<PlanetDamage>(), pm) << c.what;
        world.Destroy(pm->gameObject());
        // The step lets the destruction run its course before the services are looked up.
        world.Step(1.0f / 90.0f);
        EXPECT_EQ(world.Service<PlanetMgr>(), nullptr)
            << "the manager leaves the world's services when it goes";
        EXPECT_EQ(world.Service<PlanetDamage>(), nullptr) << "the weapons' view of the planet goes with it";
    }
}

}  // namespace
