/*
 * Checks two things a World does with object trees: cloning a template or live object with its
 * components and children, and moving an object under a new parent. The clone test fills a small
 * component with references and compares the copy against the template. The parenting test uses a
 * shifted, scaled layer so that world and local values differ.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace velmora;

namespace {

// Holds one reference, a list of references and a plain number, so cloning is tried on each kind.
// Fields() names the members the clone test expects to be carried over.
class Laser : public Behaviour {
    VELMORA_COMPONENT(Laser, Behaviour)
  public:
    ObjectRef endLaser;
    std::vector<ObjectRef> points;
    float width = 1;
    static void Fields(FieldList<Laser>& f) {
        f.Add("endLaser", &Laser::endLaser).Add("points", &Laser::points).Add("width", &Laser::width);
    }
};

TEST(CloneTest, ClonesKeepNamesFlagsAndValuesAndRemapInnerReferences) {
    World world;
    GameObject* tpl = world.CreateTemplateObject("Ship");
    GameObject* end = world.CreateTemplateObject("endLaser", &tpl->transform());
    GameObject* hidden = world.CreateTemplateObject("model", &tpl->transform());
    hidden->SetActive(false);
    // This object is not below the template, so a reference to it has no counterpart in the clone.
    GameObject* outside = world.CreateObject("outside");
    Laser* l = tpl->AddComponent<Laser>();
    l->endLaser = ObjectRef(end);
    l->points = {ObjectRef(end), ObjectRef(outside)};
    l->width = 3;

    GameObject* clone = world.Instantiate(tpl, {0, 0, 5}, Euler(0, 90, 0));
    Laser* cl = clone->GetComponent<Laser>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->width, 3);
    GameObject* cloneEnd = clone->transform().Find("endLaser")->gameObject();
    EXPECT_EQ(cl->endLaser.Get(), cloneEnd) << "references inside the template point inside the clone";
    EXPECT_EQ(cl->points[0].Get(), cloneEnd);
    EXPECT_EQ(cl->points[1].Get(), outside) << "references outside stay as they are";
    EXPECT_FALSE(clone->transform().Find("model")->gameObject()->activeSelf());
    EXPECT_TRUE(clone->activeInHierarchy());

    // Cloning a hidden live object gives a hidden clone.
    clone->SetActive(false);
    GameObject* copy = world.Instantiate(clone);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->activeInHierarchy());
}

TEST(CloneTest, SetParentKeepsWorldPoseAndSiblingPlace) {
    World world;
    GameObject* layer = world.CreateObject("layer");
    layer->transform().SetPosition({10, 0, 0});
    layer->transform().SetLocalScale({2, 2, 2});
    GameObject* a = world.CreateObject("a", &layer->transform());
    GameObject* screen = world.CreateObject("screen");
    screen->transform().SetPosition({12, 4, 0});
    screen->transform().SetParent(&layer->transform());
    EXPECT_NEAR(screen->transform().position().x, 12, 1e-4);
    // The world position stays at 12, so the local one is (12 - 10) / 2 = 1 under the layer's
    // offset and scale.
    EXPECT_NEAR(screen->transform().localPosition().x, 1, 1e-4);
    EXPECT_EQ(layer->transform().GetChild(1)->gameObject(), screen);
    a->transform().SetParent(&layer->transform());  // already there: keeps its place
    EXPECT_EQ(layer->transform().GetChild(0)->gameObject(), a);
    EXPECT_NEAR(layer->transform().InverseTransformPoint({14, 4, 0}).x, 2, 1e-4) << "inverse includes scale";
    // The world scale stays 1 although the parent scales by 2, so the local scale has to shrink to
    // one half.
    EXPECT_NEAR(screen->transform().lossyScale().x, 1, 1e-4);
}

}  // namespace
