// Homing steering on a free body in the running game: it turns towards its target, flies straight
// on when the target is dead ahead, and leaves its body alone without a target.
#include <gtest/gtest.h>

#include <optional>

#include "game/weapons/MissileFollow.h"
#include "tests/game/weapons/projectile_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

using MissileFollowInGame = ProjectileGame;

// Each case builds its own missile, looks at its body after one frame for the immediate effect of
// the steering, then again 0.6 s later for the turn.
TEST_F(MissileFollowInGame, TurnsTowardsItsTargetAndFliesForwardAtItsSpeed) {
    struct Case {
        const char* what;
        std::optional<Vector3> target;  // relative to the missile's start, which faces +z
    };
    const Case cases[] = {
        {"dead ahead", Vector3{0, 0, 30}},
        {"to the right", Vector3{30, 0, 0}},
        {"above and behind", Vector3{0, 20, -20}},
        {"no target", std::nullopt},
    };
    const Vector3 start{0, 40, -40};  // far from the planet, in open space
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* missile = world().CreateObject("Missile");
        missile->transform().SetPosition(start);
        missile->SetLayer(GameLayers::Weapon);
        auto* body = missile->AddComponent<Rigidbody>();
        // With gravity and angular drag off, nothing but the steering should change the body's
        // velocity or spin.
        body->useGravity = false;
        body->angularDrag = 0.0f;
        auto* follow = missile->AddComponent<MissileFollow>();
        follow->speed = 5.0f;
        GameObject* aim = nullptr;
        if (c.target) {
            aim = world().CreateObject("Target");
            aim->transform().SetPosition(start + *c.target);
            follow->target = aim;
        } else {
            // A body at rest could not show that it was left alone, so this one drifts at 1.5, a
            // pace that differs from the follow speed of 5.
            body->velocity = Vector3{0, 0, 1.5f};
        }
        // Cosine of the angle between the missile's nose and the line to its target: 1 is dead on,
        // 0 is square to it. It reads aim, so it may be called only in the cases that have a
        // target.
        auto facing = [&] {
            Vector3 to = aim->transform().position() - missile->transform().position();
            return Dot(missile->transform().forward(), Normalized(to));
        };
        float before = c.target ? facing() : 0.0f;

        game->Frames(1);
        if (!c.target) {
            EXPECT_EQ(body->velocity, (Vector3{0, 0, 1.5f})) << "the body is left alone";
            EXPECT_EQ(body->angularVelocity, Vector3{0.0f});
        } else {
            EXPECT_NEAR(Magnitude(body->velocity), follow->speed, 1e-4f);
            EXPECT_NEAR(Dot(Normalized(body->velocity), follow->currentDir), 1.0f, 1e-5f);
            if (before > 0.999f) {
                EXPECT_LT(Magnitude(body->angularVelocity), 1e-4f) << "no turn when on target";
            }
        }
        game->Seconds(0.6f);
        if (c.target) {
            // The start decides the check. Dead ahead begins at 1 and must stay there; to the
            // right begins at 0 and must pass 0.2; above and behind begins near -0.71 and must
            // pass about -0.51.
            if (before > 0.999f)
                EXPECT_GT(facing(), 0.999f);
            else
                EXPECT_GT(facing(), before + 0.2f) << "it has swung towards the target";
        }
        world().Destroy(missile);
        if (aim) world().Destroy(aim);
    }
}

}  // namespace
