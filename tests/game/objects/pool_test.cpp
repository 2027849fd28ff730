/*
 * Covers the object pool and the components that rely on it: timed despawning, particle spawning
 * and flight, trail clearing and spawners that work once per world. Spawn hands out a hidden clone
 * from the template's pool or makes a new one, and Despawn hides the clone and puts it back for
 * the next Spawn. Timed behaviour advances only through world.Step, so a test decides exactly how
 * much time passes. The fixture gives each of its tests a new world with one template, rocket, and
 * thus an empty set of pools.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "game/objects/PoolHelpers.h"
#include "game/objects/SimplePool.h"

using namespace velmora;

namespace {

struct PoolTest : ::testing::Test {
    World world;
    GameObject* rocket = nullptr;
    void SetUp() override {
        world.log().SetEcho(false);
        rocket = world.CreateTemplateObject("Rocket");
    }
    // This throws when rocket has no pool yet, so call it only after a Spawn or Preload of rocket.
    [[nodiscard]] SimplePool::Pool& pool() { return *SimplePool::pools(world).pools.at(rocket); }
};

TEST_F(PoolTest, NamesClonesAndReusesTheLastDespawnedAtTheNewPose) {
    GameObject* a = SimplePool::Spawn(rocket, {1, 0, 0}, kQuaternionIdentity);
    GameObject* b = SimplePool::Spawn(rocket, {2, 0, 0}, kQuaternionIdentity);
    EXPECT_EQ(a->name(), "Rocket (1)");
    EXPECT_EQ(b->name(), "Rocket (2)");
    EXPECT_EQ(SimplePool::GetLastActiveobj(rocket), b);
    SimplePool::Despawn(a);
    EXPECT_EQ(SimplePool::GetLastActiveobj(rocket), nullptr)
        << "any despawn clears the last handed-out clone";
    EXPECT_FALSE(a->activeSelf());
    // The reused clone keeps its number but takes the new pose, so nothing of its old position may
    // remain.
    GameObject* again = SimplePool::Spawn(rocket, {5, 6, 7}, Euler(0, 90, 0));
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->name(), "Rocket (1)");
    EXPECT_EQ(again->transform().position(), Vector3(5, 6, 7));
    EXPECT_TRUE(again->activeSelf());
}

// Records what the clone looks like at the moment OnEnable runs. Checks made after Spawn returns
// could not tell whether the name and the PoolMember were in place in time.
struct Seen : Behaviour {
    VELMORA_COMPONENT(Seen, Behaviour)
  public:
    // This is a count and not a flag, so a clone that is shown, hidden and shown again during
    // Spawn would be noticed.
    int enabled = 0;
    bool pooledWhenEnabled = false;
    std::string nameWhenEnabled;
    void OnEnable() override {
        ++enabled;
        pooledWhenEnabled = GetComponent<SimplePool::PoolMember>() != nullptr;
        nameWhenEnabled = gameObject()->name();
    }
};

// Whatever the template's own flag, Spawn hands out a shown clone at the asked pose, named and
// pooled before its enable handlers run.
TEST_F(PoolTest, AFirstCloneOfAHiddenTemplateComesOutShown) {
    GameObject* hiddenTemplate = world.CreateTemplateObject("Voice");
    hiddenTemplate->SetActive(false);
    GameObject* hiddenObject = world.CreateObject("Echo");
    hiddenObject->SetActive(false);
    // A template and an ordinary scene object are both tried as the source, each hidden before it
    // is cloned.
    for (GameObject* source : {hiddenTemplate, hiddenObject}) {
        source->AddComponent<Seen>();
        GameObject* a = SimplePool::Spawn(source, {1, 2, 3}, Euler(0, 90, 0));
        ASSERT_NE(a, nullptr) << source->name();
        EXPECT_TRUE(a->activeSelf()) << source->name();
        EXPECT_TRUE(a->activeInHierarchy()) << source->name();
        EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3)) << source->name();
        auto* seen = a->GetComponent<Seen>();
        EXPECT_EQ(seen->enabled, 1) << source->name();
        EXPECT_TRUE(seen->pooledWhenEnabled) << source->name();
        EXPECT_EQ(seen->nameWhenEnabled, source->name() + " (1)");
        EXPECT_FALSE(source->activeSelf()) << "the source stays as it was";
    }
}

TEST_F(PoolTest, DespawningTwiceKeepsOneEntry) {
    GameObject* a = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    SimplePool::Despawn(a);
    // A second entry for the same clone would let the two spawns below return one object to two
    // users.
    SimplePool::Despawn(a);
    EXPECT_EQ(pool().inactive.size(), 1u);
    GameObject* x = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    GameObject* y = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    EXPECT_NE(x, y);
}

TEST_F(PoolTest, DestroyedHiddenClonesAreSkipped) {
    GameObject* a = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    GameObject* b = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    SimplePool::Despawn(a);
    SimplePool::Despawn(b);
    world.Destroy(b);  // the top of the stack is gone (its scene was unloaded, say)
    // The hidden stack holds a and then b. The dead b is passed over and a comes out; the next
    // Spawn finds the stack empty and makes a third clone.
    EXPECT_EQ(SimplePool::Spawn(rocket, {}, kQuaternionIdentity), a);
    GameObject* fresh = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    EXPECT_EQ(fresh->name(), "Rocket (3)") << "numbers are never reused";
}

TEST_F(PoolTest, ObjectsFromOutsideThePoolAreDestroyedWithALogLine) {
    GameObject* foo = world.CreateObject("Foo");
    // The reference reads as null once its object is destroyed, so the check never touches the
    // dangling pointer foo.
    ObjectRef ref(foo);
    SimplePool::Despawn(foo);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(world.log().Contains("Object 'Foo' wasn't spawned from a pool. Destroying it instead."));
    EXPECT_EQ(SimplePool::Spawn(static_cast<GameObject*>(nullptr), {}, kQuaternionIdentity), nullptr);
    EXPECT_EQ(SimplePool::GetLastActiveobj(nullptr), nullptr);
    SimplePool::Init(nullptr, 5);
    EXPECT_EQ(SimplePool::pools(world).pools.size(), 0u) << "no pool for a missing template";
}

TEST_F(PoolTest, PreloadHandsClonesOutLastDespawnedFirst) {
    SimplePool::Preload(rocket, 3);
    // All three clones wait hidden with Rocket (3) on top, so that one is handed out first.
    EXPECT_EQ(pool().InactiveCount(), 3);
    EXPECT_EQ(SimplePool::Spawn(rocket, {}, kQuaternionIdentity)->name(), "Rocket (3)");
}

TEST_F(PoolTest, ReuseStartsANewUseSoDelayedStepsOfTheOldOneSeeItIsOver) {
    GameObject* a = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    // The reference is tied to one use of the clone and not only to the object. The next Spawn
    // returns the same object, alive and shown, yet this reference stays invalid. Delayed work
    // should hold a UseRef for that reason.
    UseRef first(a);
    SimplePool::Despawn(a);
    SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    EXPECT_FALSE(first.Valid());
    EXPECT_TRUE(UseRef(a).Valid());
}

TEST_F(PoolTest, AutoDeSpawnReturnsAfterItsDelayUnlessTold) {
    auto* ad = rocket->AddComponent<AutoDeSpawn>();
    ad->timeDelay = 0.5f;
    GameObject* a = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    // The delay of 0.5 s is checked at about 0.4 s and 0.6 s, which keeps clear of rounding in the
    // summed steps.
    for (int i = 0; i < 4; ++i) world.Step(0.1f);
    EXPECT_TRUE(a->activeSelf());
    for (int i = 0; i < 2; ++i) world.Step(0.1f);
    EXPECT_FALSE(a->activeSelf());

    ad->probalityNoDespawn = 0.5f;  // later clones keep the template's values
    GameObject* tpl2 = world.CreateTemplateObject("Keeper");
    tpl2->AddComponent<AutoDeSpawn>()->probalityNoDespawn = 0.5f;
    GameObject* k = SimplePool::Spawn(tpl2, {}, kQuaternionIdentity);
    // Three seconds pass here, and the clone is still expected to be shown.
    for (int i = 0; i < 30; ++i) world.Step(0.1f);
    EXPECT_TRUE(k->activeSelf());

    // An early despawn by other code cancels the timer: the reused clone is not hit by a stale one.
    GameObject* b = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    // The hidden clone from the start of the test is reused here. Its first timer would be due 0.2
    // s into the second use, so the check 0.3 s into that use would catch a timer that was not
    // cancelled.
    world.Step(0.3f);
    SimplePool::Despawn(b);
    GameObject* c = SimplePool::Spawn(rocket, {}, kQuaternionIdentity);
    EXPECT_EQ(b, c);
    world.Step(0.3f);
    EXPECT_TRUE(c->activeSelf()) << "0.3 s into its new use";
}

}  // namespace

namespace {

TEST_F(PoolTest, SpawnParticleMakesItsCountAtItsIntervalThenStops) {
    GameObject* spark = world.CreateTemplateObject("Spark");
    GameObject* spawner = world.CreateObject("spawner");
    world.CreateObject("point", &spawner->transform());
    auto* sp = spawner->AddComponent<MySpawnParticle>();
    sp->particlePrefab = TemplateRef{spark, "Effects/Spark"};
    struct Case {
        int count;
        bool loop;
        int afterHalf, afterAll;
    } cases[] = {
        {5, false, 3, 5},
        {0, false, 0, 0},
        {0, true, 1, 1},  // an emission of none waits for ever after its first copy
    };
    for (auto& c : cases) {
        // Equal bounds leave no room for chance, so the number of copies is exact.
        sp->minEmision = sp->maxEmision = c.count;
        sp->isLoop = c.loop;
        // The same spawner serves all cases, so Play must start the count from zero again.
        sp->Play(0);
        for (int i = 0; i < 5; ++i) world.Step(0.1f);  // 0.5 s: spawns at 0, 0.2, 0.4
        EXPECT_EQ(sp->spawned, c.afterHalf) << c.count << (c.loop ? " looping" : "");
        // For a count of 5 the last two copies come at 0.6 and 0.8 s, and the rest of this second
        // shows that no more follow.
        for (int i = 0; i < 10; ++i) world.Step(0.1f);
        EXPECT_EQ(sp->spawned, c.afterAll) << c.count << (c.loop ? " looping" : "");
        EXPECT_EQ(sp->isPlaying, c.loop) << "only a loop plays on";
        // The looping case is still playing at this point and ends only by being stopped.
        sp->Stop();
        EXPECT_FALSE(sp->isPlaying);
    }
}

TEST_F(PoolTest, ParticleProjectileFliesAheadAndReturnsAfterItsParticlesLifetime) {
    TweenManager tweens;
    world.SetService<TweenManager>(&tweens);
    // Tweens move only when Update is called, so the manager is driven as a system within each
    // frame. Without it the bolt would stay where it was spawned.
    world.AddSystem(FramePhase::Tweens,
                    [&] { tweens.Update(world.time().deltaTime, world.time().unscaledDeltaTime); });
    GameObject* tpl = world.CreateTemplateObject("Bolt");
    auto* ps = tpl->AddComponent<ParticleSystem>();
    ps->startLifetime = 0.5f;
    auto* mp = tpl->AddComponent<MyParticle>();
    // Equal limits fix the speed at 10. With no rotation the flight runs along +z, so after 0.4 s
    // the bolt is well past 1.
    mp->minSpeed = mp->maxSpeed = 10.0f;
    GameObject* b = SimplePool::Spawn(tpl, {0, 0, 0}, kQuaternionIdentity);
    for (int i = 0; i < 4; ++i) world.Step(0.1f);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_GT(b->transform().position().z, 1.0f);
    // The lifetime of 0.5 s now lies behind at about 0.6 s, and the clone has gone back by itself.
    for (int i = 0; i < 2; ++i) world.Step(0.1f);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(tweens.CountOnTarget(&b->transform()), 0) << "hiding kills its flight";

    // A trail is cleared when its object is hidden, so the next use starts clean.
    GameObject* rocket2 = world.CreateTemplateObject("Trail");
    // With no minimum distance even short moves leave points, so the trail is sure to have
    // something to clear.
    rocket2->AddComponent<TrailRenderer>()->minVertexDistance = 0.0f;
    rocket2->AddComponent<AutoClearTrail>();
    GameObject* r = SimplePool::Spawn(rocket2, {0, 0, 0}, kQuaternionIdentity);
    for (int i = 0; i < 3; ++i) {
        r->transform().SetPosition({0, 0, static_cast<float>(i)});
        world.Step(0.01f);
    }
    // Without this check the zero below would also hold for a trail that never drew anything.
    EXPECT_GT(r->GetComponent<TrailRenderer>()->pointCount(), 1u);
    SimplePool::Despawn(r);
    EXPECT_EQ(r->GetComponent<TrailRenderer>()->pointCount(), 0u);
}

// However many spawners a world holds, it clones their templates once; a world of its own clones
// them again.
TEST(SpawnOnceTest, EachWorldClonesTheTemplatesOnce) {
    // The second run would find no clone if the record of what was spawned outlived its world.
    for (int run = 0; run < 2; ++run) {
        World world;
        world.log().SetEcho(false);
        GameObject* music = world.CreateTemplateObject("Music");
        for (int i = 0; i < 2; ++i)
            world.CreateObject("Spawner")->AddComponent<SpawnOnceObject>()->prefabs.push_back(
                TemplateRef{music, "Music"});
        world.Step(0.1f);
        // A second step gives a repeated clone the chance to appear.
        world.Step(0.1f);
        int clones = 0;
        // The template has the clone's name but is not among the root objects; otherwise the count
        // would be 2.
        for (GameObject* o : world.RootObjects()) clones += o->name() != "Spawner";
        EXPECT_EQ(clones, 1) << "world " << run;
    }
}

}  // namespace
