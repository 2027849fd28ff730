/*
 * Checks tweens bound to the transforms of objects in a live World. Each test makes its own
 * objects, starts the tweens and then moves time by hand through Update, so the expected values
 * follow from simple fractions of the duration. The fixture's completion counter shows whether a
 * tween ended normally, because killed tweens and those whose object was destroyed must leave it
 * at zero.
 */
#include "engine/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace velmora {
namespace {

class TransformTweens : public ::testing::Test {
  protected:
    World world;
    TweenManager tweens;
    int completions = 0;
    // Replaces whatever onComplete the def carried. The callback holds the fixture's address,
    // which stays valid for the whole test.
    TweenDef Counted(TweenDef def) {
        def.onComplete = [this] { ++completions; };
        return def;
    }
};

TEST_F(TransformTweens, KeepRunningOnHiddenObjectsUntilKilled) {
    GameObject* ship = world.CreateObject("ship");
    Transform& t = ship->transform();
    DOMove(tweens, t, {0, 0, 10}, Counted({.duration = 1.0f, .ease = Ease::Linear}));
    DOScale(tweens, t, {2, 2, 2}, Counted({.duration = 1.0f, .ease = Ease::Linear}));
    ship->SetActive(false);
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(t.position().z, 5.0f, 1e-5f);
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5f);
    // Both the move and the scale count. The one-second step after this would finish them had they
    // survived.
    EXPECT_EQ(KillTweens(tweens, t), 2);
    tweens.Update(1.0f, 1.0f);
    EXPECT_NEAR(t.position().z, 5.0f, 1e-5f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweens, EndSilentlyWhenTheObjectIsDestroyed) {
    GameObject* target = world.CreateObject("targetMove");
    TweenHandle path = DOPath(tweens, target->transform(), {{0, 0, 5}, {5, 0, 5}}, {.orientToPath = true},
                              Counted({.duration = 3.0f, .speedBased = true}));
    TweenHandle move = DOLocalMove(tweens, target->transform(), {1, 1, 1}, Counted({.duration = 1.0f}));
    tweens.Update(0.1f, 0.1f);
    world.Destroy(target);
    // The tweens must not touch the destroyed transform (the address sanitizer would see it).
    tweens.Update(5.0f, 5.0f);
    EXPECT_FALSE(tweens.IsActive(path));
    EXPECT_FALSE(tweens.IsActive(move));
    EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweens, LocalSpinAndPathFacingWorkUnderAParent) {
    GameObject* ship = world.CreateObject("ship");
    ship->transform().SetRotation(Euler(0, 90, 0));
    // The parent's yaw makes local and world rotation differ, so a spin written in world space
    // would fail the check below.
    GameObject* model = world.CreateObject("trModel", &ship->transform());
    // A full turn of the model about its own z at 180 degrees per second, then its completion.
    DOLocalRotate(tweens, model->transform(), {0, 0, 360}, RotateMode::MayPass360,
                  Counted({.duration = 180.0f, .speedBased = true, .ease = Ease::Linear}));
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(AngleBetween(model->transform().localRotation(), Euler(0, 0, 90)), 0.0f, 0.05f);
    tweens.Update(1.5f, 1.5f);
    EXPECT_EQ(completions, 1);

    // A worm built facing -x follows its path with that axis, in world space.
    GameObject* worm = world.CreateObject("worm", &ship->transform());
    DOPath(tweens, worm->transform(), {{10, 0, 0}, {10, 10, 10}},
           {.orientToPath = true, .modelForward = {-1, 0, 0}}, {.duration = 2.0f, .ease = Ease::Linear});
    std::vector<Vector3> positions{worm->transform().position()};
    std::vector<Vector3> facings{worm->transform().TransformDirection({-1, 0, 0})};
    for (int frame = 0; frame < 50; ++frame) {
        tweens.Update(0.02f, 0.02f);
        positions.push_back(worm->transform().position());
        facings.push_back(worm->transform().TransformDirection({-1, 0, 0}));
    }
    // The line between the two neighbouring samples stands for the path's direction at sample i.
    // The first and last samples have only one neighbour and are skipped, which also leaves out
    // the facing read before the first update.
    for (size_t i = 1; i + 1 < positions.size(); ++i) {
        ASSERT_LT(Angle(facings[i], positions[i + 1] - positions[i - 1]), 1.0f) << "frame " << i;
    }
}

}  // namespace
}  // namespace velmora
