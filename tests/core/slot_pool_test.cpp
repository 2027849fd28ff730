/*
 * Checks that a SlotPool id finds its own thing and nothing else, however often the slot behind it
 * is reused. An id pairs a slot index with a generation, so a newcomer in an old slot gets a
 * different id. Thing reports its own destruction to a trace, which lets the tests see when the
 * pool forgets an id and in what order its contents die.
 */
#include "engine/core/slot_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;

namespace {

// Only declared: it serves to tell this pool's handles apart by type. Thing is declared ahead
// because its own members name the Pool type.
struct ThingTag;
struct Thing;
using Pool = SlotPool<ThingTag, Thing>;

// Records, when it is destroyed, what the pool then says about its own id.
struct Thing {
    explicit Thing(std::string n, Pool* p = nullptr, std::vector<std::string>* t = nullptr)
        : name(std::move(n)), pool(p), trace(t) {}
    // The declared destructor means there is no implicit move constructor, so a temporary Thing
    // passed to Add is copied. The temporary keeps its name and trace pointer, and writes a line
    // when it dies.
    Thing(const Thing&) = default;
    std::string name;
    Pool* pool = nullptr;
    std::vector<std::string>* trace = nullptr;
    Handle<ThingTag> self;
    ~Thing() {
        // "while known" would mean that the pool destroyed the thing before dropping its id, so a
        // lookup from the destructor could reach a half-dead object.
        if (trace)
            trace->push_back(name + (pool && pool->Contains(self) ? " destroyed while known" : " destroyed"));
    }
};

TEST(SlotPoolTest, AnIdStopsResolvingWhenItsThingGoesEvenAfterTheSlotIsReused) {
    Pool pool;
    const auto a = pool.Add(Thing("a"));
    const auto b = pool.Add(Thing("b"));
    ASSERT_EQ(pool.Get(a)->name, "a");
    EXPECT_TRUE(pool.Remove(a));
    EXPECT_FALSE(pool.Remove(a)) << "a stale id removes nothing";

    const auto c = pool.Add(Thing("c"));
    EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
    EXPECT_NE(c, a);
    EXPECT_EQ(pool.Get(a), nullptr);
    EXPECT_EQ(pool.Get(c)->name, "c");
    EXPECT_EQ(pool.Get(b)->name, "b");

    // In turn: the default handle, a live slot with generation 0, and an index past the end of the
    // pool.
    for (Handle<ThingTag> none : {Handle<ThingTag>{}, Handle<ThingTag>{c.index, 0}, Handle<ThingTag>{99, 1}})
        EXPECT_FALSE(pool.Contains(none)) << none.index << "/" << none.generation;
    EXPECT_EQ(pool.Add(std::unique_ptr<Thing>()), Handle<ThingTag>{}) << "nothing to keep, no id";
    EXPECT_EQ(pool.LiveCount(), 2u);
}

TEST(SlotPoolTest, ThingsLeaveThePoolBeforeTheyAreDestroyedAndAreWalkedInSlotOrder) {
    Pool pool;
    std::vector<std::string> trace;
    std::vector<Handle<ThingTag>> ids;
    for (const char* name : {"a", "b", "c", "d"}) {
        ids.push_back(pool.Add(Thing(name, &pool, &trace)));
        // The id is known only after Add, so it is set on the stored thing.
        pool.Get(ids.back())->self = ids.back();
    }
    trace.clear();  // the moved-from temporaries
    pool.Remove(ids[1]);
    // Takes slot 1, which b has just left. It has no trace, so its death in Clear leaves no line.
    const auto e = pool.Add(Thing("e"));

    std::vector<std::string> walked;
    pool.ForEach([&](Handle<ThingTag> id, Thing& t) {
        EXPECT_EQ(pool.Get(id), &t);
        walked.push_back(t.name);
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "e", "c", "d"})) << "slot order, not age";
    EXPECT_EQ(pool.IdAt(e.index), e);

    // Take hands over ownership without destroying: the id is gone at once, but "c destroyed" is
    // written only at the reset.
    std::unique_ptr<Thing> taken = pool.Take(ids[2]);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(pool.Contains(ids[2]));
    taken.reset();
    pool.Clear();
    EXPECT_EQ(trace, (std::vector<std::string>{"b destroyed", "c destroyed", "a destroyed", "d destroyed"}));
    EXPECT_EQ(pool.LiveCount(), 0u);
}

TEST(SlotPoolTest, PutFillsTheChosenSlotRetiringWhatWasThereAndAddNeverTakesIt) {
    Pool pool;
    // Putting into slot 2 of an empty pool grows it to three slots and leaves 0 and 1 free.
    const auto first = pool.Put(2, std::make_unique<Thing>(Thing("first")));
    EXPECT_EQ(first.index, 2u);
    EXPECT_EQ(pool.capacity(), 3u);

    const auto second = pool.Put(2, std::make_unique<Thing>(Thing("second")));
    EXPECT_FALSE(pool.Contains(first)) << "the voice it replaced reads as gone";
    EXPECT_EQ(pool.Get(second)->name, "second");
    EXPECT_EQ(pool.LiveCount(), 1u);

    // The slots passed over on the way to 2 are free; slot 2 is not.
    const auto x = pool.Add(Thing("x"));
    const auto y = pool.Add(Thing("y"));
    const auto z = pool.Add(Thing("z"));
    EXPECT_NE(x.index, 2u);
    EXPECT_NE(y.index, 2u);
    // x and y have used up slots 0 and 1, so the pool grows.
    EXPECT_EQ(z.index, 3u);
    EXPECT_EQ(pool.Get(second)->name, "second");

    pool.Remove(second);
    // Remove freed slot 2 and Put fills it again. Were it still listed as free, the next Add would
    // land on "third"; with 0 to 3 taken it gets 4.
    const auto third = pool.Put(2, std::make_unique<Thing>(Thing("third")));
    EXPECT_EQ(pool.Add(Thing("w")).index, 4u) << "a slot filled by Put leaves the free list";
    EXPECT_EQ(pool.Get(third)->name, "third");
}

}  // namespace
