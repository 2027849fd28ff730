// The bone-chain rig: a body trailing its head while the rig is on, untouched while it is off.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/rig/rig.h"

using namespace velmora;

namespace {

constexpr float kFrame = 1.0f / 90.0f;
constexpr int kLinks = 8;
constexpr float kSpacing = 0.5f;

// A head object with a chain of links laid out behind it along −z, as a template would author it.
struct ChainWorld {
    World world;
    GameObject* head = nullptr;
    GameObject* body = nullptr;
    BoneChainRig* rig = nullptr;
    ChainWorld() : world(WorldOptions{.seed = 3}) {
        world.log().SetEcho(false);
        head = world.CreateObject("Head");
        body = world.CreateObject("Body", &head->transform());
        for (int i = 0; i < kLinks; ++i) {
            GameObject* link = world.CreateObject("link" + std::to_string(i), &body->transform());
            link->transform().SetLocalPosition({0, 0, -kSpacing * static_cast<float>(i + 1)});
        }
        rig = head->AddComponent<BoneChainRig>();
        rig->chain = body;
        rig->turnRate = 0.0f;
    }
    Transform& link(int i) { return *body->transform().GetChild(i); }
    // The head flies a circle of radius 3 about the origin in the xz plane at 3 units per second.
    void Fly(int frames) {
        for (int f = 0; f < frames; ++f) {
            angle_ += 3.0f / 3.0f * kFrame;
            Vector3 p{3.0f * std::sin(angle_), 0.0f, -3.0f * std::cos(angle_) + 3.0f};
            Vector3 ahead{std::cos(angle_), 0.0f, std::sin(angle_)};
            head->transform().SetPosition(p);
            head->transform().SetRotation(LookRotation(ahead));
            world.Step(kFrame);
        }
    }
    float angle_ = 0.0f;
};

TEST(BoneChainRigTest, TheBodyTrailsItsHeadAlongTheCurveItFlew) {
    ChainWorld w;
    w.world.Step(kFrame);  // awake: the rest lengths come from the authored pose
    for (int i = 0; i < kLinks; ++i) EXPECT_NEAR(w.rig->RestLength(i), kSpacing, 1e-5f) << i;

    w.Fly(270);  // three quarters of a circle
    Vector3 before = w.head->transform().position();
    for (int i = 0; i < kLinks; ++i) {
        Transform& l = w.link(i);
        Vector3 at = l.position();
        EXPECT_NEAR(Distance(at, before), kSpacing, 1e-3f) << "link " << i << " keeps its distance";
        // Following the leader, every link sits on the circle the head flew or a little inside it
        // (each cuts the corner of the one before).
        float fromCentre = Distance(at, {0, 0, 3});
        EXPECT_GT(fromCentre, 2.5f) << i;
        EXPECT_LT(fromCentre, 3.0f + 1e-3f) << i;
        // and turns its forward axis towards the link before it.
        EXPECT_GT(Dot(l.forward(), Normalized(before - at)), 0.999f) << i;
        before = at;
    }
    // The body bends: the last link lies well off the straight line behind the head.
    Vector3 straightBack =
        w.head->transform().position() - w.head->transform().forward() * (kSpacing * kLinks);
    EXPECT_GT(Distance(w.link(kLinks - 1).position(), straightBack), 0.5f);
}

TEST(BoneChainRigTest, OffLeavesThePoseToItsOwnerAndOnUnfurlsABunchedBody) {
    ChainWorld w;
    w.world.Step(kFrame);
    w.rig->SetEnabled(false);
    // The owner bunches the body up at the head while the rig is off; it stays as written.
    for (int i = 0; i < kLinks; ++i) {
        w.link(i).SetLocalPosition({0, 0, -0.01f * static_cast<float>(i)});
        w.link(i).SetLocalEulerAngles({-90, 0, 0});
    }
    w.Fly(30);
    for (int i = 0; i < kLinks; ++i) {
        EXPECT_EQ(w.link(i).localPosition(), Vector3(0, 0, -0.01f * static_cast<float>(i))) << i;
        EXPECT_LT(AngleBetween(w.link(i).localRotation(), Euler(-90, 0, 0)), 1e-3f) << i;
    }
    // Switched on, the links start from where they were left and are drawn out one by one: the
    // head moves off and the body pays out behind it until every link is at its rest length.
    w.rig->SetEnabled(true);
    w.Fly(1);
    EXPECT_LT(Distance(w.link(kLinks - 1).position(), w.link(kLinks - 2).position()), 0.05f)
        << "the tail is still bunched a frame later";
    w.Fly(200);
    for (int i = 1; i < kLinks; ++i)
        EXPECT_NEAR(Distance(w.link(i).position(), w.link(i - 1).position()), kSpacing, 1e-3f) << i;
}

}  // namespace
