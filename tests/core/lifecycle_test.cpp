/*
 * Checks when a World calls the handlers of its behaviours, and what handles and searches return
 * as objects are hidden, destroyed or reused. Recorder adds a "label.Handler" line for each call
 * to the vector that gTrace points at, and the fixture connects that pointer for the length of one
 * test. The tests clear the trace after their set-up, so that each comparison covers just the step
 * in question. Frames advance only through world.Step, so what is in the trace before a step ran
 * inside the call itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"

using namespace velmora;

namespace {

// Null outside a test, which turns Note into a no-op.
std::vector<std::string>* gTrace = nullptr;

class Recorder : public Behaviour {
    VELMORA_COMPONENT(Recorder, Behaviour)
  public:
    std::string label = "r";
    static void Fields(FieldList<Recorder>& f) { f.Add("label", &Recorder::label); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (gTrace) gTrace->push_back(label + "." + what);
    }
};

// Inherits the recording handlers and differs only in its order, so a test can tell ordering by
// kExecutionOrder from ordering by creation. A search for Recorder finds it too.
class Early : public Recorder {
    VELMORA_COMPONENT(Early, Recorder)
  public:
    // Lower runs first: at -100 it comes before a plain Recorder, which sets no order.
    static constexpr int kExecutionOrder = -100;
};

struct LifecycleTest : ::testing::Test {
    World world;
    std::vector<std::string> trace;
    void SetUp() override {
        gTrace = &trace;
        world.log().SetEcho(false);
    }
    // trace is declared after world and so is destroyed before it. Clearing the pointer keeps a
    // handler that runs during the world's destruction from writing to a dead vector.
    void TearDown() override { gTrace = nullptr; }
};

TEST_F(LifecycleTest, CloneRunsAwakeAndEnableInsideTheCallAndDefersStart) {
    GameObject* tpl = world.CreateTemplateObject("Rocket");
    tpl->AddComponent<Recorder>()->label = "a";
    EXPECT_TRUE(trace.empty()) << "templates are never brought to life";

    GameObject* clone = world.Instantiate(tpl, {1, 2, 3}, kQuaternionIdentity);
    // No Step has run yet, so both calls happened inside Instantiate. The "a" prefix shows that
    // the label set on the template was already on the clone when Awake ran.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    EXPECT_EQ(clone->name(), "Rocket");
    EXPECT_EQ(clone->transform().position(), Vector3(1, 2, 3));

    trace.clear();
    world.Step(1 / 90.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HidingAParentDisablesDescendantsAndShowingAgainReEnablesWithoutSecondAwake) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", &parent->transform());
    child->AddComponent<Recorder>()->label = "c";
    world.Step(0.01f);
    // Drops the calls made while the child came to life, so that a second Awake or Start would
    // stand out below.
    trace.clear();

    parent->SetActive(false);
    // activeSelf is the child's own flag and is untouched by the parent; activeInHierarchy also
    // takes the parents into account.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(false);  // same value: nothing happens
    parent->SetActive(true);
    parent->SetActive(true);
    // Four SetActive calls make two real changes, hence one pair of lines.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, StartWaitsForTheNextFrameWhenCreatedDuringUpdate) {
    struct Spawner : Behaviour {
        VELMORA_COMPONENT(Spawner, Behaviour)
      public:
        GameObject* tpl = nullptr;
        bool done = false;
        void Update() override {
            // Without the flag the second step would spawn another clone, whose Awake and OnEnable
            // would mix with the first clone's Start.
            if (done) return;
            done = true;
            world()->Instantiate(tpl);
        }
    };
    GameObject* tpl = world.CreateTemplateObject("T");
    tpl->AddComponent<Recorder>()->label = "n";
    world.CreateObject("spawner")->AddComponent<Spawner>()->tpl = tpl;
    world.Step(0.01f);
    EXPECT_EQ(trace, (std::vector<std::string>{"n.Awake", "n.OnEnable"}))
        << "a component enabled during Update gets no Start, Update or LateUpdate until next frame";
    trace.clear();
    world.Step(0.01f);
    EXPECT_EQ(trace, (std::vector<std::string>{"n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneStartUpFollowsExecutionOrder) {
    // The late object comes first in the scene on purpose: if scene order decided, "late.Awake"
    // would lead the trace.
    GameObject* a = world.CreateTemplateObject("a");
    a->AddComponent<Recorder>()->label = "late";
    GameObject* b = world.CreateTemplateObject("b");
    b->AddComponent<Early>()->label = "early";
    world.AdoptScene({a, b});
    world.Step(0.01f);
    // Awake and OnEnable run as a pair for one component before the next gets its own, while
    // Start, Update and LateUpdate each go through both components before the next phase begins.
    std::vector<std::string> expected{"early.Awake",      "early.OnEnable", "late.Awake",   "late.OnEnable",
                                      "early.Start",      "late.Start",     "early.Update", "late.Update",
                                      "early.LateUpdate", "late.LateUpdate"};
    EXPECT_EQ(trace, expected) << "creation and first-run follow the order; updates follow enable order";
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyAndHandlesGoStale) {
    GameObject* o = world.CreateObject("o");
    o->AddComponent<Recorder>()->label = "d";
    GameObject* child = world.CreateObject("kid", &o->transform());
    ObjectRef ref(o), childRef(child);
    trace.clear();
    world.Destroy(o);
    // Checked without a Step: Destroy calls the handlers before it returns. The child has no
    // behaviour, so it leaves no line, but its handle goes stale along with its parent's.
    EXPECT_EQ(trace, (std::vector<std::string>{"d.OnDisable", "d.OnDestroy"}));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(childRef.Get(), nullptr);
    // The slot is reused by a new object; the old handle still reads as gone.
    GameObject* fresh = world.CreateObject("fresh");
    world.Step(0.01f);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(ObjectRef(fresh).Get(), fresh);
}

// A UseRef is stricter than an ObjectRef: it stands for one period of use, so it can end while the
// object itself lives on in a pool.
TEST_F(LifecycleTest, UseRefGoesStaleWhenThePooledObjectIsHandedOutAgain) {
    GameObject* o = world.CreateObject("pooled");
    UseRef first(o);
    EXPECT_TRUE(first.Valid());
    o->SetActive(false);
    EXPECT_FALSE(first.Valid());
    // Marks the start of a new use. The object is the same and is shown again, yet the old
    // reference stays invalid while one taken from now on is valid.
    o->BeginNewUse();
    o->SetActive(true);
    EXPECT_FALSE(first.Valid()) << "a delayed step of the old use must see that its use is over";
    EXPECT_TRUE(UseRef(o).Valid());
}

TEST_F(LifecycleTest, FindSeesShownObjectsOnlyAndChildrenKeepOrderIncludingHidden) {
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("A", &root->transform());
    GameObject* b = world.CreateObject("B", &root->transform());
    b->SetActive(false);
    EXPECT_EQ(world.Find("A"), a);
    // B is hidden, so the search by name skips it, though it still holds its place as child 1.
    EXPECT_EQ(world.Find("B"), nullptr);
    ASSERT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(root->transform().GetChild(1)->gameObject(), b);
    // The order goes from A, B to B, A, so index 1 now gives A.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(1)->gameObject(), a);
}

TEST_F(LifecycleTest, ComponentsFoundByBaseTypeOnSelfChildrenAndParents) {
    GameObject* root = world.CreateObject("root");
    GameObject* kid = world.CreateObject("kid", &root->transform());
    kid->SetActive(false);
    Early* e = kid->AddComponent<Early>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), e) << "base class matches, hidden included";
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(false), nullptr);
    // The search upwards begins at the object itself, and finds the component although kid is
    // hidden.
    EXPECT_EQ(kid->GetComponentInParent<Early>(), e);
    Recorder* r = root->AddComponent<Recorder>();
    // Both kid and root now have a match; the nearest one wins.
    EXPECT_EQ(kid->GetComponentInParent<Recorder>(), e);
    EXPECT_EQ(root->GetComponent<Recorder>(), r);
}

}  // namespace
