/*
 * Checks the UltilsFuntion helpers that turn text into vectors, arrays and enums and back, shuffle
 * lists, convert matrices and read the screen. Most tests walk a table of inputs and expected
 * results. Parsers return either a value or an error, so Value is read for good input and Ok is
 * tested for bad input. Helpers that need chance take a Random with a fixed seed, which makes
 * every run repeat the same draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "game/objects/UltilsFuntion.h"

using namespace velmora;

namespace {

// The values run from 0 without gaps, because the test of random draws uses them as indexes into
// an array of three.
enum class Fruit { Apple, Pear, Plum };

}  // namespace

// The specialisation belongs to velmora's template, so the unnamed namespace is closed around it
// and reopened after. It has to come before the first use of the names of Fruit.
template <>
struct velmora::EnumNames<Fruit> {
    static constexpr std::pair<Fruit, const char*> values[] = {
        {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}};
};

namespace {

TEST(UltilsFuntionTest, ParseVector3GoodAndMalformed) {
    struct Case {
        const char* text;
        bool ok;
        Vector3 v;
    };
    // Round or square brackets, spaces after the commas and exponents are accepted, so 3e2 reads
    // as 300. Anything but exactly three numbers inside a closed pair is an error.
    const Case cases[] = {
        {"(1,2,3)", true, {1, 2, 3}},
        {"[1.5, -2, 3e2]", true, {1.5f, -2, 300}},
        {"(0.25,0,-0)", true, {0.25f, 0, 0}},
        {"1.5,2,3.5", false, {}},  // no brackets: never read as (0.5, 2, 3)
        {"(1,2)", false, {}},
        {"(1,2,3,4)", false, {}},
        {"(1,x,3)", false, {}},
        {"(1,2,3", false, {}},
        {"(1,,3)", false, {}},
        {"()", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        auto r = UltilsFuntion::ParseVector3(c.text);
        ASSERT_EQ(r.Ok(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r.Value(), c.v) << c.text;
        } else {
            EXPECT_FALSE(r.Error().What().empty()) << c.text;
        }
    }
    auto list = UltilsFuntion::ParseListVector3("(1,2,3)|(4,5,6)", '|');
    ASSERT_TRUE(list.Ok());
    EXPECT_EQ(list.Value(), (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
    // Empty text is a valid list of no items, although it is an error as a single vector. In the
    // next check one item without brackets fails the whole list.
    EXPECT_TRUE(UltilsFuntion::ParseArrayVector3("", '|').Value().empty());
    EXPECT_FALSE(UltilsFuntion::ParseArrayVector3("(1,2,3)|4,5,6", '|').Ok());
}

TEST(UltilsFuntionTest, ParseArraysAndJoinBack) {
    EXPECT_EQ(UltilsFuntion::ParseArray<int>("1;2;-3", ';').Value(), (std::vector<int>{1, 2, -3}));
    EXPECT_EQ(UltilsFuntion::ParseList<float>("1.5,2", ',').Value(), (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(UltilsFuntion::ParseArray<bool>("TRUE,false", ',').Value(), (std::vector<bool>{true, false}));
    EXPECT_EQ(UltilsFuntion::ParseArray<std::string>("a b,c", ',').Value(),
              (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(UltilsFuntion::ParseArray<Fruit>("Pear,Plum", ',').Value(),
              (std::vector<Fruit>{Fruit::Pear, Fruit::Plum}));
    EXPECT_TRUE(UltilsFuntion::ParseArray<int>("", ',').Value().empty());
    // An empty item, a letter, a comma inside a number and a value beyond 2,147,483,647 each fail
    // the whole text; nothing is skipped or clamped.
    for (const char* bad : {"1;;3", "1;x", "1,5;2", "99999999999;1"})
        EXPECT_FALSE(UltilsFuntion::ParseArray<int>(bad, ';').Ok()) << bad;
    EXPECT_FALSE(UltilsFuntion::ParseArray<float>("1.5;nope", ';').Ok());

    EXPECT_EQ(UltilsFuntion::ConvertArrayToString(std::vector<int>{1, 2, 3}, ','), "1,2,3");
    EXPECT_EQ(UltilsFuntion::ConvertListToString(std::vector<float>{1.5f, -0.25f}, ';'), "1.5;-0.25");
    EXPECT_EQ(UltilsFuntion::ConvertArrayToString(std::vector<std::string>{"a", "b"}, '|'), "a|b");
    EXPECT_EQ(UltilsFuntion::ConvertArrayToString(std::vector<Fruit>{Fruit::Plum}, ','), "Plum");
    EXPECT_EQ(UltilsFuntion::ConvertArrayToString(std::vector<int>{}, ','), "");
    // Joined text reads back as the same items.
    std::vector<float> values{0.1f, 3.0f, -7.125f};
    // 0.1 has no exact binary form, so equality holds only if the joined text carries enough
    // digits to give back the same float.
    EXPECT_EQ(UltilsFuntion::ParseArray<float>(UltilsFuntion::ConvertArrayToString(values, ','), ',').Value(),
              values);
}

TEST(UltilsFuntionTest, EnumsByNameInAnyCaseAndDrawnUniformly) {
    EXPECT_EQ(UltilsFuntion::ParseEnum<Fruit>("pLUm").Value(), Fruit::Plum);
    EXPECT_EQ(UltilsFuntion::ParseEnum<Fruit>("Apple").Value(), Fruit::Apple);
    EXPECT_FALSE(UltilsFuntion::ParseEnum<Fruit>("Plums").Ok());
    EXPECT_FALSE(UltilsFuntion::ParseEnum<Fruit>("").Ok());
    Random random(7);
    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) ++seen[static_cast<int>(UltilsFuntion::RandomEnumValue<Fruit>(random))];
    // Each value is expected about 1000 times in 3000 draws with a deviation near 26, so 800 is
    // far below what an even draw gives.
    for (int n : seen) EXPECT_GT(n, 800);
}

TEST(UltilsFuntionTest, ShuffleListMovesEveryItemOutOfTheInput) {
    std::set<std::vector<int>> orders;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random random(seed);
        // ShuffleList empties the list it is given, so every seed needs a new one.
        std::vector<int> input{1, 2, 3};
        std::vector<int> out = UltilsFuntion::ShuffleList(input, random);
        EXPECT_TRUE(input.empty());
        ASSERT_TRUE(std::is_permutation(out.begin(), out.end(), std::vector<int>{1, 2, 3}.begin()));
        orders.insert(out);
    }
    EXPECT_EQ(orders.size(), 6u) << "every order of three items comes up";
}

TEST(UltilsFuntionTest, MatrixBothWaysAndRaggedRowsRefused) {
    Array2D<int> m(2, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) m.At(r, c) = r * 10 + c;
    auto rows = UltilsFuntion::ConvertMatrix(m);
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{0, 1, 2}, {10, 11, 12}}));
    auto back = UltilsFuntion::ConvertMatrix(rows);
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.Value().rows, 2);
    EXPECT_EQ(back.Value().columns, 3);
    EXPECT_EQ(back.Value().cells, m.cells);
    EXPECT_FALSE(UltilsFuntion::ConvertMatrix(std::vector<std::vector<int>>{{1, 2, 3}, {4, 5}}).Ok());
    EXPECT_FALSE(UltilsFuntion::ConvertMatrix(std::vector<std::vector<int>>{{1}, {2, 3}}).Ok());
    // No rows at all make an empty matrix, not an error.
    EXPECT_EQ(UltilsFuntion::ConvertMatrix(std::vector<std::vector<int>>{}).Value().cells.size(), 0u);
}

TEST(UltilsFuntionTest, AdHeightAtEachBand) {
    struct Case {
        float dpi;
        int height;
        float expected;
    };
    // The bands go by height in units of 1/160 inch, and the result is scaled back to pixels. At
    // 320 dpi, 2000 px are 1000 units, which gives 92 units or 184 px. The limits 400, 720 and 920
    // belong to the lower band.
    const Case cases[] = {
        {160, 1000, 92}, {160, 921, 92}, {160, 920, 62},   {160, 721, 62},   {160, 720, 50},
        {160, 401, 50},  {160, 400, 32}, {320, 2000, 184}, {320, 1000, 100}, {480, 1920, 150},
    };
    for (const Case& c : cases) {
        Screen s;
        s.dpi = c.dpi;
        s.height = c.height;
        EXPECT_FLOAT_EQ(UltilsFuntion::AdHeight(s), c.expected) << c.dpi << " dpi, " << c.height << " px";
    }
}

TEST(UltilsFuntionTest, OutScreenOnTheOutermostPixels) {
    Screen screen;  // 720 x 1280
    struct Case {
        float x, y;
        bool out;
    };
    // The last column is 719 and the last row 1279. A pointer on an edge pixel already counts as
    // out, and one pixel further in does not.
    const Case cases[] = {{0, 500, true},    {360, 0, true}, {719, 640, true},  {360, 1279, true},
                          {718, 640, false}, {1, 1, false},  {360, 1278, false}};
    for (const Case& c : cases) {
        // A new Input for each case, so no pointer position carries over from the one before.
        Input input;
        InputEvent move;
        move.kind = InputEventKind::PointerMove;
        move.x = c.x;
        move.y = c.y;
        input.NewFrame(std::span(&move, 1));
        EXPECT_EQ(UltilsFuntion::IsOutScreen(input, screen), c.out) << c.x << ", " << c.y;
    }
}

}  // namespace
