// The animator on a small hand-built object: states read from data the way templates declare them,
// played frame by frame at a fixed frame time, with the parts, the material and the event calls read
// back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using namespace velmora;

namespace {

constexpr float kFrame = 0.1f;  // exact enough in binary for frame-counted times

// Answers the event names it is given, and remembers each call with the animator's state then.
class Receiver : public Behaviour {
    VELMORA_COMPONENT(Receiver, Behaviour)
  public:
    // Names missing from this list make OnAnimationEvent return false and leave no trace in calls.
    std::vector<std::string> offers;
    std::vector<std::string> calls;
    std::function<void(std::string_view)> onCall;
    bool OnAnimationEvent(std::string_view function) override {
        for (auto& o : offers)
            if (o == function) {
                calls.emplace_back(function);
                // Runs after the call is recorded, so a handler that hides the object or starts
                // another state still leaves its event in calls.
                if (onCall) onCall(function);
                return true;
            }
        return false;
    }
};

// Reads the states through the same field traits that component fields use. The file and line in
// the context are made up; AnimatorDataTest looks for exactly "Weapons/Test.json:7" in the errors,
// so the two must change together.
std::vector<AnimatorState> States(const char* json) {
    std::vector<AnimatorState> states;
    FieldContext c;
    c.file = "Weapons/Test.json";
    c.line = 7;
    c.field = "states";
    FieldTraits<std::vector<AnimatorState>>::FromJson(states, Json::parse(json), c);
    return states;
}

// Curve keys are time and value. The "inf" on the glow's first key makes a step: it holds 0 until
// the key at 0.5 instead of blending. "default" keys the same lid and glow properties at rest, so
// switching to it undoes the pose of "open". The events of "open" are listed with the later one
// first, yet must be raised in time order. "blink" is the only state on layer 1. One test reaches
// "spin" by its index, 2, so the order of the states matters.
const char* kStates = R"([
  {"name": "default", "clip": {"length": 1, "curves": [
     {"path": "lid", "property": "position.y", "keys": [[0, 0]]},
     {"path": "lid", "property": "rotation.x", "keys": [[0, 0]]},
     {"path": "lid/glow", "property": "active", "keys": [[0, 0]]}]}},
  {"name": "open", "clip": {"length": 1, "curves": [
     {"path": "lid", "property": "position.y", "keys": [[0, 0], [1, 2]]},
     {"path": "lid", "property": "rotation.x", "keys": [[0, 0], [1, 270]]},
     {"path": "lid/glow", "property": "active", "keys": [[0, 0, 0, "inf"], [0.5, 1]]},
     {"path": "", "property": "material._Glow", "keys": [[0, 0], [1, 4]]},
     {"path": "", "property": "material._Tint.a", "keys": [[0, 1], [1, 0]]}],
     "events": [{"time": 1, "function": "Opened"}, {"time": 0, "function": "Opening"}]}},
  {"name": "spin", "clip": {"length": 0.5, "loop": true, "events": [{"time": 0.2, "function": "Tick"}]}},
  {"name": "blink", "layer": 1, "clip": {"length": 1, "curves": [
     {"path": "lid", "property": "scale.z", "keys": [[0, 1], [1, 3]]}]}}
])";

// A ship with a lid, a glow under the lid and a separate hull. The animator, the material and one
// receiver sit on the ship itself; the second receiver sits on the hull.
struct AnimatorTest : ::testing::Test {
    World world;
    GameObject* ship = nullptr;
    GameObject* lid = nullptr;
    GameObject* glow = nullptr;
    GameObject* child = nullptr;
    Animator* animator = nullptr;
    Receiver* receiver = nullptr;
    Receiver* childReceiver = nullptr;
    Material* material = nullptr;

    void SetUp() override {
        world.log().SetEcho(false);
        ship = world.CreateObject("Ship");
        // Kept hidden while it is put together, so the animator first becomes active with its
        // states and default state already set.
        ship->SetActive(false);
        lid = world.CreateObject("lid", &ship->transform());
        glow = world.CreateObject("glow", &lid->transform());
        child = world.CreateObject("hull", &ship->transform());
        auto* r = ship->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>());
        material = r->material();
        animator = ship->AddComponent<Animator>();
        animator->states = States(kStates);
        animator->defaultState = "default";
        receiver = ship->AddComponent<Receiver>();
        receiver->offers = {"Opened", "Opening", "Tick"};
        childReceiver = child->AddComponent<Receiver>();
        // Offers the same names as the ship's receiver, so an empty call list here means that
        // events weren't sent to the child, not that it refused them.
        childReceiver->offers = {"Opened", "Opening", "Tick"};
        ship->SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

TEST_F(AnimatorTest, AClipDrivesPartsVisibilityAndMaterialOverItsTimeAndStopsAtItsEnd) {
    EXPECT_EQ(animator->CurrentState(), "default") << "shown, it starts in its default state";
    EXPECT_FALSE(glow->activeSelf());
    animator->Play("open", 0, 0.0f);
    // The clip is 1 s long and a frame 0.1 s, so after n frames t = n / 10, y = 2t, pitch = 270t,
    // matGlow = 4t and alpha = 1 - t. The glow switches at t = 0.5, which is row 5. Row 0 runs no
    // frame at all: Play with a time has to apply the pose at once.
    struct Row {
        int frames;  // frames after the play
        float y, pitch, glowShown, matGlow, alpha;
    } rows[] = {
        {0, 0.0f, 0.0f, 0, 0.0f, 1.0f},    {1, 0.2f, 27.0f, 0, 0.4f, 0.9f},
        {5, 1.0f, 135.0f, 1, 2.0f, 0.5f},  {10, 2.0f, 270.0f, 1, 4.0f, 0.0f},
        {15, 2.0f, 270.0f, 1, 4.0f, 0.0f},  // stays at its end
    };
    int done = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frames);
        // The frame counts in the rows are totals since the play, so only the difference is
        // stepped; the rows must stay in rising order.
        Frames(row.frames - done);
        done = row.frames;
        EXPECT_NEAR(lid->transform().localPosition().y, row.y, 1e-4f);
        // The authored pitch is kept past 90 degrees: the lid's up has turned through row.pitch.
        Vector3 up = lid->transform().localRotation() * Vector3{0, 1, 0};
        // At the end 270 and -90 degrees look alike; the half-way row tells them apart. 135
        // degrees gives an up.y of about -0.71, where a turn the short way would be at -45 degrees
        // and give +0.71.
        EXPECT_NEAR(up.y, std::cos(glm::radians(row.pitch)), 1e-3f);
        EXPECT_NEAR(up.z, std::sin(glm::radians(row.pitch)), 1e-3f);
        EXPECT_EQ(glow->activeSelf(), row.glowShown == 1);
        EXPECT_NEAR(material->GetFloat("_Glow"), row.matGlow, 1e-4f);
        EXPECT_NEAR(material->GetColor("_Tint").a, row.alpha, 1e-4f);
        EXPECT_NEAR(animator->NormalizedTime(), std::min(row.frames * kFrame, 1.0f), 1e-4f);
    }
}

TEST_F(AnimatorTest, PlayWithATimeRestartsWhilePlayWithoutOneLeavesTheCurrentStateRunning) {
    animator->Play("open", 0, 0.0f);
    Frames(4);
    // Without a time, asking for the state that is already playing changes nothing: 4 frames
    // before and 1 after make 0.5.
    animator->Play("open");
    Frames(1);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f) << "already current: it runs on";
    animator->Play("open", 0, 0.0f);
    EXPECT_NEAR(lid->transform().localPosition().y, 0.0f, 1e-4f) << "restarted at once, from its start";
    Frames(2);
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-4f);
    // Layer -1 leaves the layer open and the state is found by name. The time is a fraction of the
    // clip, so 0.5 puts the lid at half of its 2 units.
    animator->Play("open", -1, 0.5f);
    EXPECT_NEAR(lid->transform().localPosition().y, 1.0f, 1e-4f) << "started half way through";

    animator->Play("default");
    EXPECT_EQ(animator->CurrentState(), "default") << "not current: switched to it";
    EXPECT_NEAR(lid->transform().localPosition().y, 0.0f, 1e-4f);

    animator->Play("blink");  // its own layer; layer 0 is left alone
    EXPECT_EQ(animator->CurrentState(1), "blink");
    EXPECT_EQ(animator->CurrentState(0), "default");
    // Naming a layer limits the search to it, so this and the unknown name below must both leave
    // layer 0 as it was.
    animator->Play("blink", 0, 0.0f);  // not a state of layer 0
    animator->Play("missing");
    EXPECT_EQ(animator->CurrentState(0), "default");
    EXPECT_TRUE(world.log().Contains("no state \"missing\""));
}

TEST_F(AnimatorTest, EventsCallTheNamedMethodOnTheAnimatorsOwnObjectOnceEachAtTheirTime) {
    animator->Play("open", 0, 0.0f);
    Frames(1);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Opening"})
        << "an event at 0 goes with the first step";
    // Nine frames in, t is 0.9 and "Opened" at 1 is still to come; the tenth frame brings it.
    Frames(8);
    EXPECT_EQ(receiver->calls.size(), 1u);
    Frames(1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Opening", "Opened"}))
        << "the end's event, at the end";
    Frames(10);
    EXPECT_EQ(receiver->calls.size(), 2u) << "a finished clip raises nothing more";
    EXPECT_TRUE(childReceiver->calls.empty()) << "behaviours of other objects are not called";

    // A looping clip raises its event once every loop, even several loops in one long frame.
    receiver->calls.clear();
    animator->Play("spin", 0, 0.0f);
    // The clip is 0.5 s long with its event at 0.2, so "Tick" falls at 0.2 and 0.7.
    Frames(10);  // 1 s: two loops
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Tick", "Tick"}));
    // Index 2 is "spin". At speed 5 a step of 0.3 s advances the clip by 1.5 s, three whole loops,
    // so three more calls join the two already there.
    animator->states[2].speed = 5.0f;
    world.Step(0.3f);  // three loops more in one frame
    EXPECT_EQ(receiver->calls.size(), 5u);

    // A handler that starts another state hands the layer to it at once.
    receiver->calls.clear();
    receiver->onCall = [&](std::string_view f) {
        // Switches state from inside the event call. Twelve frames are more than "open" needs to
        // reach its end, so a missing "Opened" shows that the old clip was dropped and did not run
        // on.
        if (f == "Opening") animator->Play("default", 0, 0.0f);
    };
    animator->Play("open", 0, 0.0f);
    Frames(12);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Opening"});
    EXPECT_EQ(animator->CurrentState(), "default");

    // Hiding the object from a handler ends the animator's frame.
    receiver->onCall = [&](std::string_view) { ship->SetActive(false); };
    receiver->calls.clear();
    animator->Play("open", 0, 0.0f);
    Frames(1);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Opening"});
}

TEST_F(AnimatorTest, ShownAgainEveryLayerStartsOverInItsDefaultState) {
    animator->Play("open", 0, 0.0f);
    animator->Play("blink");
    // Both clips are now at their ends, with the lid at y = 2 and z scale 3, so the values checked
    // below can only come from the restart.
    Frames(10);
    ship->SetActive(false);
    ship->SetActive(true);
    EXPECT_EQ(animator->CurrentState(0), "default");
    // No default was named for layer 1; it falls back to "blink", its only state, and starts that
    // from 0.
    EXPECT_EQ(animator->CurrentState(1), "blink");
    EXPECT_NEAR(animator->NormalizedTime(1), 0.0f, 1e-6f);
    EXPECT_NEAR(lid->transform().localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(lid->transform().localScale().z, 1.0f, 1e-4f);
}

// A screen's "Hide": the canvas group fades and stops taking the pointer, the panel slides down and
// the end's event hides the screen, frame by frame at the authored times.
TEST(AnimatorUITest, AClipFadesACanvasGroupMovesARectAndRaisesItsEventAtItsTime) {
    World world;
    world.log().SetEcho(false);
    GameObject* screen = world.CreateObject("Popup");
    // Hidden until the states and the receiver are in place, as in the fixture above. No
    // defaultState is set, so the screen starts in the first state, "Idle".
    screen->SetActive(false);
    auto* group = screen->AddComponent<CanvasGroup>();
    GameObject* panel = world.CreateObject("panel", &screen->transform());
    auto* rect = panel->AddComponent<RectTransform>();
    rect->anchoredPosition = {0, 40};
    // Has no CanvasGroup, though "Hide" animates its alpha: the curve has nothing to drive and
    // must end up in the log while the others go on working.
    GameObject* bare = world.CreateObject("bare", &screen->transform());
    auto* animator = screen->AddComponent<Animator>();
    animator->states = States(R"([
      {"name": "Idle", "clip": {"length": 1}},
      {"name": "Hide", "clip": {"length": 0.5, "curves": [
         {"path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]]},
         {"path": "", "property": "blocksRaycasts", "keys": [[0, 0]]},
         {"path": "panel", "property": "anchoredPosition.y", "keys": [[0, 40], [0.5, -60]]},
         {"path": "panel", "property": "sizeDelta.x", "keys": [[0, 100], [0.5, 200]]},
         {"path": "bare", "property": "alpha", "keys": [[0, 1]]}],
         "events": [{"time": 0.5, "function": "DisableSelf"}]}}])");
    auto* receiver = screen->AddComponent<Receiver>();
    receiver->offers = {"DisableSelf"};
    receiver->onCall = [&](std::string_view) { screen->SetActive(false); };
    screen->SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(group->blocksRaycasts);

    animator->Play("Hide");
    // The clip is 0.5 s long, so a frame is a fifth of it: after one, alpha is 1 - 0.2 = 0.8, y is
    // 40 - 20 = 20 and width is 100 + 20 = 120.
    struct Row {
        int frames;
        float alpha, y, width;
        bool shown;
    } rows[] = {{0, 1.0f, 40, 100, true},
                {1, 0.8f, 20, 120, true},
                {4, 0.2f, -40, 180, true},
                {5, 0.0f, -60, 200, false}};
    int done = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frames);
        for (; done < row.frames; ++done) world.Step(kFrame);
        EXPECT_NEAR(group->alpha, row.alpha, 1e-4f);
        EXPECT_FALSE(group->blocksRaycasts) << "a hiding screen takes no pointer";
        EXPECT_NEAR(rect->anchoredPosition.y, row.y, 1e-3f);
        EXPECT_NEAR(rect->sizeDelta.x, row.width, 1e-3f);
        // In the last row the event hides the screen in the same step that reaches the clip's end,
        // yet alpha, y and width hold their final values: curves are applied before events are
        // raised.
        EXPECT_EQ(screen->activeSelf(), row.shown);
        EXPECT_EQ(receiver->calls.size(), row.shown ? 0u : 1u) << "the event comes with the clip's end";
    }
    EXPECT_TRUE(world.log().Contains("\"alpha\" of \"bare\" needs a CanvasGroup"))
        << "an element without the component is named, not crashed on";
    (void)bare;
}

TEST(AnimatorDataTest, ABadStateNamesItsFileAndLine) {
    // One broken rule a case: an unknown rotation part, a zero length, an event at 2 in a clip of
    // length 1, a missing name, and a z on a position that has only x and y.
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"([{"name": "a", "clip": {"curves": [{"property": "rotation.w", "keys": [[0, 0]]}]}}])",
         "no such animated property: \"rotation.w\""},
        {R"([{"name": "a", "clip": {"length": 0}}])", "length must be above 0"},
        {R"([{"name": "a", "clip": {"length": 1, "events": [{"time": 2, "function": "F"}]}}])",
         "within the clip"},
        {R"([{"clip": {}}])", "needs \"name\" and \"clip\""},
        {R"([{"name": "a", "clip": {"curves": [{"property": "anchoredPosition.z", "keys": [[0, 0]]}]}}])",
         "no such animated property"},
    };
    for (const Case& c : cases) {
        try {
            (void)States(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const LoadError& e) {
            std::string what = e.what();
            // Checked apart from the reason, since a message that tells what is wrong but not
            // where would be of little use to someone editing data.
            EXPECT_NE(what.find("Weapons/Test.json:7"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

}  // namespace
