/*
 * Checks searches by name through a transform tree, a bounds test for grid tiles, and a component
 * that sorts and renames children. The searches run on one small tree that is changed between
 * checks, so the order of the lines in that test matters.
 */
#include <gtest/gtest.h>

#include "game/objects/TransformUltil.h"

using namespace velmora;

namespace {

TEST(TransformUltilTest, DirectChildrenWinThenSubtreesInChildOrder) {
    World world;
    GameObject* root = world.CreateObject("Target");
    GameObject* a = world.CreateObject("A", &root->transform());
    GameObject* deepInA =
        world.CreateObject("Target", &world.CreateObject("A1", &a->transform())->transform());
    GameObject* b = world.CreateObject("Target", &root->transform());
    // The deeper Target under A comes first in child order, yet the direct child b wins.
    EXPECT_EQ(TransformUltil::FindTransformRecursive(&root->transform(), "Target"), &b->transform());
    // With b renamed no direct child matches, so the search has to go down into the subtrees.
    b->SetName("B");
    GameObject* c = world.CreateObject("C", &root->transform());
    // Target2 must not match, since names are compared whole.
    world.CreateObject("Target2", &c->transform());
    EXPECT_EQ(TransformUltil::FindTransformRecursive(&root->transform(), "Target"), &deepInA->transform());
    EXPECT_EQ(TransformUltil::FindTransformRecursive(&root->transform(), "target"), nullptr) << "exact case";
    EXPECT_EQ(TransformUltil::FindTransformRecursive(&deepInA->transform(), "Target"), nullptr)
        << "never the start object itself";
    EXPECT_EQ(TransformUltil::FindParentRecursive(&deepInA->transform(), "A"), &a->transform());
    EXPECT_EQ(TransformUltil::FindParentRecursive(&root->transform(), "Target"), nullptr);
}

// Valid indices run from 0 to size - 1, so an empty matrix contains no tile. The offset {1, 0}
// moves (4, 4) to (5, 4), just outside a 5 x 5 grid.
TEST(TransformUltilTest, GridChecks) {
    EXPECT_FALSE(MatrixUltilFunction::CheckTileInsideMatrix(0, 0, 0, 5));
    EXPECT_TRUE(MatrixUltilFunction::CheckTileInsideMatrix(4, 4, 5, 5));
    EXPECT_FALSE(MatrixUltilFunction::CheckTileInsideMatrix(4, 4, 5, 5, {1, 0}));
}

TEST(TransformUltilTest, SortChildByLocalPosRenamesAndReorders) {
    World world;
    GameObject* parent = world.CreateObject("Body");
    // The children start out of order and share one name, so both the new order and the numbered
    // names must come from the sort.
    for (float d : {2.0f, 0.5f, 1.0f})
        world.CreateObject("x", &parent->transform())->transform().SetLocalPosition({d, 0, 0});
    auto* u = parent->AddComponent<MyObjectUltil>();
    u->trParent = ObjectRef(parent);
    u->baseString = "Seg";
    u->SortChildByLocalPos();
    const char* names[] = {"Seg_0", "Seg_1", "Seg_2"};
    float dist[] = {0.5f, 1.0f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parent->transform().GetChild(i)->gameObject()->name(), names[i]);
        EXPECT_FLOAT_EQ(parent->transform().GetChild(i)->localPosition().x, dist[i]);
    }
}

}  // namespace
