// The weapon loop played the way a player plays it: the whole game headless, presses and drags fed
// through the input, the planet's volume, the camera rig and the weapon marks read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/ui.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"
#include "game/weapons/LaserController.h"
#include "game/weapons/ThunderLightning.h"
#include "tests/game/planet/planet_game.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

constexpr auto kDown = InputEventKind::PointerDown;
constexpr auto kMove = InputEventKind::PointerMove;
constexpr auto kUp = InputEventKind::PointerUp;

// Play on the first planet, with enough game time gone by that no weapon is still cooling down
// from the start of the run.
class WeaponLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g.BootToPlay());
        g.Seconds(7.0f);
    }

    // The middle of the window looks straight at the planet; the corner looks past it.
    [[nodiscard]] Vector2 OnPlanet() { return Vector2{ScreenW() * 0.5f, ScreenH() * 0.5f}; }
    [[nodiscard]] static Vector2 OffPlanet() { return Vector2{20.0f, 20.0f}; }
    [[nodiscard]] float ScreenW() { return static_cast<float>(screen().width); }
    [[nodiscard]] float ScreenH() { return static_cast<float>(screen().height); }
    [[nodiscard]] const Screen& screen() { return *g.world().Service<Screen>(); }

    void Tap(Vector2 at) {
        g.Event(kDown, at.x, at.y);
        g.Event(kUp, at.x, at.y);
    }
    [[nodiscard]] float Mark(WeaponType w) { return g.pm().last_mark_spawns[static_cast<std::size_t>(w)]; }
    [[nodiscard]] float Now() { return static_cast<float>(g.world().time().time); }
    Transform& Yaw() { return g.pm().trContainCam->transform(); }
    Transform& Pitch() { return *Yaw().GetChild(0); }
    // The view's pitch read back in [-180, 180): tilted up is negative.
    [[nodiscard]] float PitchDegrees() {
        float x = Pitch().localEulerAngles().x;
        return x >= 180.0f ? x - 360.0f : x;
    }
    [[nodiscard]] float YawDegrees() {
        float y = Yaw().localEulerAngles().y;
        return y >= 180.0f ? y - 360.0f : y;
    }
    GameObject& Laser() { return *g.pm().laserWeapon.Get(); }

    PlanetGame g{PlanetGame::Headless("weapon_loop")};
};

TEST_F(WeaponLoopTest, ABigRocketWaitsOutItsCoolDownStrictly) {
    g.pm().weaponSelected = WeaponType::BigRocket;
    Tap(OnPlanet());
    float first = Mark(WeaponType::BigRocket);
    EXPECT_NEAR(first, Now(), 0.05f) << "a ready weapon deploys on the first press";
    EXPECT_EQ(g.ActiveInPool("Bigrocket"), 1);
    EXPECT_FALSE(g.pm().isRotatePlanet) << "a press on the planet aims";

    g.Seconds(1.0f - 2.0f * g.frameTime());
    Tap(OnPlanet());
    EXPECT_EQ(Mark(WeaponType::BigRocket), first) << "1.0 s later the rocket is still cooling down";
    EXPECT_EQ(g.ActiveInPool("Bigrocket"), 1);
    EXPECT_FALSE(g.pm().isRotatePlanet) << "a press during the cool-down still aims, it never turns the view";

    g.Seconds(0.3f - 2.0f * g.frameTime());
    Tap(OnPlanet());
    EXPECT_GT(Mark(WeaponType::BigRocket), first + 1.2f) << "1.3 s later a second rocket goes";
    EXPECT_EQ(g.ActiveInPool("Bigrocket"), 2) << "while the first is still on its way";
}

// The big rocket leaves the launch point straight for the touched spot and blows a crater there.
TEST_F(WeaponLoopTest, ABigRocketFliesToWhereThePlanetWasTouched) {
    g.pm().weaponSelected = WeaponType::BigRocket;
    std::size_t fresh = g.volume().SolidVoxelCount();
    Tap(OnPlanet());
    g.Seconds(6.0f);
    EXPECT_LT(g.volume().SolidVoxelCount(), fresh);
    EXPECT_EQ(g.ActiveInPool("Bigrocket"), 0) << "the rocket went back to the pool when it hit";
}

// Every weapon with a cool-down is ready at once after a reset, and its row of the deployment
// table runs without waiting on the others; the thunder strikes a crater where it lands.
TEST_F(WeaponLoopTest, AfterAResetEveryWeaponDeploysOnTheFirstPress) {
    const GeneralVariables& vars = *g.world().Service<GameMgr>()->generalVariables;
    for (int i = static_cast<int>(WeaponType::BigRocket); i < kWeaponTypeCount; ++i) {
        auto w = static_cast<WeaponType>(i);
        ASSERT_TRUE(vars.CooldownOf(w)) << WeaponTypeName(w);
        g.pm().ResetPlanet(g.pm().currentPlanet);
        g.Frames(1);
        std::size_t before = g.volume().SolidVoxelCount();
        g.pm().weaponSelected = w;
        Tap(OnPlanet());
        EXPECT_NEAR(Mark(w), Now(), 0.05f) << WeaponTypeName(w);
        if (w == WeaponType::Thunder) {
            EXPECT_LT(g.volume().SolidVoxelCount(), before) << "the bolt carves";
            auto* lightning = g.pm().thunderWeapon->GetComponent<ThunderLightning>();
            ASSERT_FALSE(lightning->bolts().empty()) << "and flashes";
            const std::vector<Vector3>& stroke = lightning->bolts().front().strokes.front();
            Vector3 spawn = g.pm().trPointSpawnWeapon->transform().position();
            Vector3 up = g.pm().maincam->transform()->up();
            EXPECT_LT(Distance(stroke.front(), spawn - up * 9.0f), 0.01f)
                << "from high above the launch point";
            EXPECT_LT(Distance(stroke.back(), Vector3{0.0f}), 9.0f) << "down to the planet";
        }
        Tap(OnPlanet());
        EXPECT_LT(Mark(w), Now() - 0.5f * g.frameTime()) << WeaponTypeName(w) << ": the next press waits";
    }
}

// Early in a run, a reset still makes every weapon ready: the longest cool-down is longer than the
// game time gone by.
class EarlyWeaponLoopTest : public WeaponLoopTest {
  protected:
    void SetUp() override { ASSERT_TRUE(g.BootToPlay()); }
};

TEST_F(EarlyWeaponLoopTest, AResetMakesEveryWeaponReadyWhateverTheGameTime) {
    const GeneralVariables& vars = *g.world().Service<GameMgr>()->generalVariables;
    for (int i = static_cast<int>(WeaponType::BigRocket); i < kWeaponTypeCount; ++i) {
        auto w = static_cast<WeaponType>(i);
        g.pm().ResetPlanet(g.pm().currentPlanet);
        g.Frames(1);
        ASSERT_LT(Now(), *vars.CooldownOf(WeaponType::SpaceWorm)) << "early in the run";
        g.pm().weaponSelected = w;
        Tap(OnPlanet());
        EXPECT_NEAR(Mark(w), Now(), 0.05f) << WeaponTypeName(w) << " at " << Now() << " s";
    }
}

TEST_F(WeaponLoopTest, APressOffThePlanetNeverDeploys) {
    g.pm().weaponSelected = WeaponType::Thunder;
    float before = Mark(WeaponType::Thunder);
    Tap(OffPlanet());
    EXPECT_EQ(Mark(WeaponType::Thunder), before);
}

// Dragging turns the rig absolutely from the press, 0.05° per pixel, and never tips the view past a
// pole; a drag that starts on the planet aims instead and leaves the view alone.
TEST_F(WeaponLoopTest, DraggingBesideThePlanetTurnsTheViewWithinThePoles) {
    struct Drag {
        Vector2 from;
        Vector2 by;
    };
    struct Case {
        const char* what;
        std::vector<Drag> drags;
        float pitch;
        float yaw;
    } cases[] = {
        {"1000 px up from level", {{OffPlanet(), {0, 1000}}}, -50.0f, -30.0f},
        {"2000 px up stops at the pole", {{OffPlanet(), {0, 2000}}}, -90.0f, -30.0f},
        {"down tilts the other way", {{{20, 1200}, {0, -600}}}, 30.0f, -30.0f},
        {"sideways turns the yaw", {{OffPlanet(), {200, 0}}}, 0.0f, -20.0f},
        {"a second drag goes on from where the first left",
         {{OffPlanet(), {0, 1000}}, {OffPlanet(), {0, 1000}}},
         -90.0f,
         -30.0f},
        {"a drag from the planet aims", {{OnPlanet(), {300, 800}}}, 0.0f, -30.0f},
    };
    for (const Case& c : cases) {
        g.pm().ResetPlanet(g.pm().currentPlanet);
        for (const Drag& d : c.drags) g.Drag(d.from, d.from + d.by);
        EXPECT_NEAR(PitchDegrees(), c.pitch, 0.01f) << c.what;
        EXPECT_NEAR(YawDegrees(), c.yaw, 0.01f) << c.what;
        EXPECT_FALSE(g.pm().isRotatePlanet) << c.what << ": the release ends the drag";
    }
}

// A button on a UI layer over the middle of the window: a press there is the UI's, even though the
// ray under it would meet the planet; a press on a text label over the planet is not.
TEST_F(WeaponLoopTest, APressOnTheUINeitherDeploysNorTurnsTheView) {
    Vector2 centre = OnPlanet();
    const float unitsPerPixel = 2500.0f / ScreenH();
    GameObject* layer = g.world().CreateObject("CanvasTest");
    layer->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* button = g.world().CreateObject("bt_test", &layer->transform());
    auto* rect = button->AddComponent<RectTransform>();
    rect->sizeDelta = Vector2{100.0f, 100.0f} * unitsPerPixel;
    button->AddComponent<UIImage>();
    button->AddComponent<Button>();
    g.pm().weaponSelected = WeaponType::BigRocket;
    float before = Mark(WeaponType::BigRocket);
    Quaternion yaw = Yaw().localRotation();
    Quaternion pitch = Pitch().localRotation();

    g.Event(kDown, centre.x, centre.y);
    EXPECT_FALSE(g.pm().isUsingWeapon);
    EXPECT_FALSE(g.pm().isRotatePlanet);
    for (int i = 1; i <= 4; ++i) g.Event(kMove, centre.x + 100.0f * i, centre.y + 150.0f * i);
    g.Event(kUp, centre.x + 400.0f, centre.y + 600.0f);
    EXPECT_EQ(Mark(WeaponType::BigRocket), before) << "nothing deployed";
    EXPECT_EQ(Yaw().localRotation(), yaw) << "the view did not turn";
    EXPECT_EQ(Pitch().localRotation(), pitch);

    button->SetActive(false);
    GameObject* label = g.world().CreateObject("txt_label", &layer->transform());
    label->AddComponent<RectTransform>()->sizeDelta = Vector2{300.0f, 100.0f} * unitsPerPixel;
    label->AddComponent<UIText>()->text = "over the planet";
    Tap(centre);
    EXPECT_GT(Mark(WeaponType::BigRocket), 0.0f) << "a text takes no pointer hits: the rocket goes";
    g.world().Destroy(layer);
}

TEST_F(WeaponLoopTest, TheLaserBurnsWhileHeldOnThePlanetAndHidesOtherwise) {
    g.pm().weaponSelected = WeaponType::Laser;
    const float laserMark = Mark(WeaponType::Laser);
    ASSERT_FALSE(Laser().activeSelf()) << "the beam waits hidden";
    std::size_t fresh = g.volume().SolidVoxelCount();
    Vector2 on = OnPlanet();

    g.Event(kDown, on.x, on.y);
    EXPECT_TRUE(Laser().activeSelf()) << "the beam comes on with the press";
    EXPECT_TRUE(g.pm().isUsingWeapon);
    // A few frames only: the beam drills a frame's depth into the rock every frame.
    for (int i = 0; i < 4; ++i) g.Event(kMove, on.x + i, on.y);
    EXPECT_TRUE(Laser().activeSelf());
    std::size_t burnt = g.volume().SolidVoxelCount();
    EXPECT_LT(burnt, fresh) << "the beam burns the rock under it every frame";
    EXPECT_LT(Distance(g.pm().targetMousePos, Vector3{0.0f}), 10.0f) << "the beam ends on the planet";
    auto* beam = Laser().GetComponent<LaserController>();
    EXPECT_LT(Distance(beam->endLaser->transform().position(), g.pm().targetMousePos), 0.01f)
        << "the beam is drawn to where it burns";

    g.Event(kMove, OffPlanet().x, OffPlanet().y);
    EXPECT_FALSE(Laser().activeSelf()) << "off the planet the beam goes out";
    g.Frames(5);
    EXPECT_FALSE(Laser().activeSelf());
    EXPECT_EQ(g.volume().SolidVoxelCount(), burnt) << "and burns nothing";

    // Back on untouched rock beside the first burn.
    Vector2 beside = on + Vector2{0.0f, 150.0f};
    g.Event(kMove, beside.x, beside.y);
    EXPECT_TRUE(Laser().activeSelf()) << "back on the planet, it comes back";
    g.Event(kUp, beside.x, beside.y);
    EXPECT_FALSE(Laser().activeSelf()) << "the release puts it out at once";
    EXPECT_FALSE(g.pm().isUsingWeapon);
    EXPECT_EQ(Mark(WeaponType::Laser), laserMark) << "the laser has no cool-down to mark";
}

// However the laser stops being used during a hold, the beam goes out at once and stays out.
TEST_F(WeaponLoopTest, TheBeamGoesOutWhenAWeaponKeyHomeResetOrSwitchEndsTheHold) {
    struct Case {
        const char* key;
        const char* what;
    } cases[] = {{"2", "another weapon"}, {"Escape", "home"}, {"R", "reset"}, {"Tab", "planet switch"}};
    Vector2 on = OnPlanet();
    for (const Case& c : cases) {
        if (!g.pm().IsInGameplay()) g.pm().EnterGameplay();
        g.Key("1");
        g.Event(kDown, on.x, on.y);
        g.Event(kMove, on.x + 1.0f, on.y);
        ASSERT_TRUE(Laser().activeSelf()) << c.what << ": the beam burns while held";
        g.Key(c.key);
        EXPECT_FALSE(Laser().activeSelf()) << c.what;
        for (int i = 0; i < 5; ++i) g.Event(kMove, on.x + 2.0f + i, on.y);
        EXPECT_FALSE(Laser().activeSelf()) << c.what << ": still held, the beam stays out";
        g.Event(kUp, on.x, on.y);
        EXPECT_FALSE(Laser().activeSelf()) << c.what;
    }
}

// Weapons in flight all go back to the pool at once when the planet is reset, switched, or the
// player goes home, whatever they were doing.
TEST_F(WeaponLoopTest, EveryLiveWeaponGoesBackAtOnceOnResetSwitchAndHome) {
    const char* kTemplates[] = {"Smallrocket", "ElectricBomb", "Bigrocket"};
    auto deploy = [&] {
        for (const char* key : {"5", "9", "2"}) {
            g.Key(key);
            Tap(OnPlanet());
            g.Frames(3);
        }
        int live = 0;
        for (const char* t : kTemplates) live += g.ActiveInPool(t);
        return live;
    };
    for (const char* action : {"R", "Tab", "Escape"}) {
        g.Seconds(3.0f);  // every cool-down over
        ASSERT_GT(deploy(), 2) << "weapons in flight before " << action;
        g.Key(action);
        for (const char* t : kTemplates) EXPECT_EQ(g.ActiveInPool(t), 0) << t << " after " << action;
    }
}

}  // namespace
