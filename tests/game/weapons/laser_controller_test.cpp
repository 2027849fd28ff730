// The beam: stretched along its own z axis to the target's depth in its own space.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/scene/line_renderer.h"
#include "game/weapons/LaserController.h"

using namespace velmora;

namespace {

// Runs a table of poses and targets through one SetLaserToPos call each, in a fresh world per
// case. It then reads back the far point of both lines and the end object, which must agree on one
// length along local z.
TEST(LaserControllerTest, BeamLengthIsTheTargetsDepthInTheBeamsOwnSpace) {
    struct Case {
        const char* what;
        Vector3 euler;
        float scale;
        bool look;
        Vector3 target;
        // Added on top of the depth: the turned case has the target 6 ahead, so 6 + 0.5 gives 6.5.
        float addition;
        float length;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, 1, false, {0, 0, 5}, 0, 15},
        {"off to the side: depth, not distance", {0, 0, 0}, 1, false, {3, 4, 5}, 0, 15},
        {"turned to +x, with extra length", {0, 90, 0}, 1, false, {6, 0, -10}, 0.5f, 6.5f},
        {"behind the beam", {0, 0, 0}, 1, false, {0, 0, -12}, 0, -2},
        {"scaled twice: local units", {0, 0, 0}, 2, false, {0, 0, 10}, 0, 10},
        {"turning to the target: its distance", {0, 0, 0}, 1, true, {8, 0, -4}, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject* beam = world.CreateObject("Laser");
        // Expected lengths count from this start: a target at z 5 is 15 deep, and one at z -12 is
        // -2, so a negative length is kept, not clamped.
        beam->transform().SetPosition({0, 0, -10});
        beam->transform().SetRotation(Euler(c.euler));
        // Scale divides the depth: 20 world units at scale 2 make a local length of 10.
        beam->transform().SetLocalScale(Vector3{c.scale});
        auto* core = beam->AddComponent<LineRenderer>();
        core->positions = {{0, 0, 0.2f}, {0, 0, 1}};
        GameObject* glowObj = world.CreateObject("glow", &beam->transform());
        auto* glow = glowObj->AddComponent<LineRenderer>();
        // Being a child of the beam, its local position can be compared directly with the line's
        // local tip.
        GameObject* end = world.CreateObject("endLaser", &beam->transform());
        auto* laser = beam->AddComponent<LaserController>();
        laser->linesRender = {core, glow, {}};  // an empty slot is passed over
        laser->endLaser = end;
        laser->isLookTotarget = c.look;

        laser->SetLaserToPos(c.target, c.addition);

        Vector3 tip{0, 0, c.length};
        for (LineRenderer* l : {core, glow}) {
            EXPECT_NEAR(l->GetPosition(1).z, c.length, 1e-4f);
            EXPECT_EQ(l->GetPosition(1).x, 0.0f);
            EXPECT_EQ(l->GetPosition(1).y, 0.0f);
        }
        EXPECT_EQ(core->GetPosition(0), Vector3(0, 0, 0.2f)) << "the beam's start stays put";
        EXPECT_NEAR(Distance(end->transform().localPosition(), tip), 0.0f, 1e-4f);
        // Without turning, the tip may miss the target: for {3, 4, 5} it lies at {0, 0, 5} in the
        // world. Turned, the offset {8, 0, 6} is all depth, 10.
        if (c.look) {
            EXPECT_NEAR(Distance(end->transform().position(), c.target), 0.0f, 1e-4f)
                << "a beam that turns to its target ends on it";
        }
    }
}

}  // namespace
