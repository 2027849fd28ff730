/*
 * Checks the CSV reader layer by layer: text split into rows of cells, a table with a header read
 * into structs, the errors it raises, and a table of keys and values read into one struct. A
 * struct takes part through a static Fields function that pairs each name with a member pointer,
 * and the cell is converted by that member's type. The tests share only the Row type; no state
 * passes between them.
 */
#include <gtest/gtest.h>

#include "game/objects/CSVSerializer.h"

using namespace velmora;

namespace {

// The defaults show which fields were left alone. Count starts at 7 rather than 0, so a skipped
// cell can be told from a cell that was read as zero.
struct Row {
    std::string name;
    bool isUnlockByAds = false;
    int count = 7;
    std::vector<std::string> tags;
    std::int64_t big = 0;
    std::int16_t small = 0;
    static void Fields(FieldList<Row>& f) {
        f.Add("name", &Row::name)
            .Add("isUnlockByAds", &Row::isUnlockByAds)
            .Add("count", &Row::count)
            .Add("tags", &Row::tags)
            .Add("big", &Row::big)
            .Add("small", &Row::small);
    }
};

TEST(CsvTest, TokeniserCases) {
    // A quote in mid-field opens a quoted stretch without starting a new cell, but the closing
    // quote does end the cell. That is why ab"c,d"e gives "abc,d" and then "e", although no
    // separator stands between them.
    struct Case {
        const char* text;
        CSVSerializer::Rows rows;
    } cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},      // CR LF makes no empty rows
        {"a,b\n\nc\n", {{"a", "b"}, {"c"}}},               // a blank line makes no row
        {"a,,b", {{"a", "", "b"}}},                        // empty middle field kept
        {"a,b,", {{"a", "b"}}},                            // empty last field dropped
        {"\"x,y\",z", {{"x,y", "z"}}},                     // separator inside quotes
        {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},          // doubled quote
        {"\"a\\\"b\",\"l1\\nl2\"", {{"a\"b", "l1\nl2"}}},  // backslash escapes
        {"ab\"c,d\"e", {{"abc,d", "e"}}},                  // quote mid-field
        {"\"multi\nline\",2", {{"multi\nline", "2"}}},     // line break inside quotes
    };
    for (auto& c : cases) EXPECT_EQ(CSVSerializer::ParseCSV(c.text, ','), c.rows) << c.text;
}

TEST(CsvTest, RecordsMatchColumnsByExactOrNormalisedName) {
    // FALSE equals the field's default, so the first row proves only that the upper-case word is
    // accepted; the second row proves that a value is stored.
    auto rows = CSVSerializer::Deserialize<Row>("name,isUnlockByAds\nEarth,FALSE\nMars,true\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Earth");
    EXPECT_FALSE(rows[0].isUnlockByAds);
    EXPECT_TRUE(rows[1].isUnlockByAds);

    // "name " normalises to "name"; "Is Unlock By Ads" normalises to "isunlockbyads", which is not
    // the field's name, so the field keeps its default.
    auto spaced = CSVSerializer::Deserialize<Row>("name ,Is Unlock By Ads\nVenus,true\n");
    EXPECT_EQ(spaced[0].name, "Venus");
    EXPECT_FALSE(spaced[0].isUnlockByAds);

    // The quotes carry "a,b" through the tokeniser as one cell, which is then split again to fill
    // the list.
    auto cells = CSVSerializer::Deserialize<Row>("count,tags,name\n2.5,\"a,b\"\n3.5,,x\n,,\n");
    EXPECT_EQ(cells[0].count, 2) << "ties round to even";
    EXPECT_EQ(cells[0].tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(cells[0].name, "") << "a row shorter than the header keeps defaults";
    EXPECT_EQ(cells[1].count, 4);
    EXPECT_EQ(cells[1].name, "x");
    ASSERT_EQ(cells.size(), 3u) << "empty fields between separators still make a row";
    // An empty cell leaves the default 7 in place; it is neither an error nor a zero.
    EXPECT_EQ(cells[2].count, 7);

    // The edges of a field's range still read.
    auto edges = CSVSerializer::Deserialize<Row>(
        "count,big,small\n-2147483648,-9223372036854775808,-32768.0\n2147483647,9223372036854775807,32767\n");
    EXPECT_EQ(edges[0].count, std::numeric_limits<int>::min());
    EXPECT_EQ(edges[0].big, std::numeric_limits<std::int64_t>::min());
    // The cell is written -32768.0, so an integer field also takes a decimal point, right up to
    // the edge of its range.
    EXPECT_EQ(edges[0].small, -32768);
    EXPECT_EQ(edges[1].count, std::numeric_limits<int>::max());
    // This value has no exact double: going through one would round it up to 2^63, which no longer
    // fits.
    EXPECT_EQ(edges[1].big, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(edges[1].small, 32767);
}

TEST(CsvTest, FailuresNameTheFileRowAndColumn) {
    // Rows are counted from 1 with the header included, so the first data row is row 2. In the
    // last case the surplus cell of row A raises nothing, and the error comes from row 3. Name and
    // name clash because both normalise to the same column.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"", "dataPlanet: the table has no header row"},
        {"name,isUnlockByAds\nEarth,maybe\n", "dataPlanet: row 2, column 2 (isUnlockByAds)"},
        {"name,count\nA,1\nB,lots\n", "dataPlanet: row 3, column 2 (count)"},
        {"Name,name\nA,B\n", "column name \"name\" is given twice"},
        // Out of the field's range, whether written as an integer or with a decimal point.
        {"name,count\nA,1.0e39\n", "dataPlanet: row 2, column 2 (count)"},
        {"name,count\nA,3.0e9\n", "dataPlanet: row 2, column 2 (count)"},
        {"name,count\nA,2147483648\n", "dataPlanet: row 2, column 2 (count)"},
        {"name,big\nA,10000000000000000000.0\n", "dataPlanet: row 2, column 2 (big)"},
        {"name,big\nA,-1.0e19\n", "dataPlanet: row 2, column 2 (big)"},
        {"name,small\nA,1,2\nB,40000.0\n", "dataPlanet: row 3, column 2 (small)"},
    };
    for (auto& c : cases) {
        try {
            (void)CSVSerializer::Deserialize<Row>(c.text, "dataPlanet");
            // This records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const CsvError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

TEST(CsvTest, KeyValueTablesFillFieldsByRowKey) {
    struct Settings {
        int lives = 0;
        std::string title;
        float speed = 1;
        static void Fields(FieldList<Settings>& f) {
            f.Add("lives", &Settings::lives).Add("title", &Settings::title).Add("speed", &Settings::speed);
        }
    };
    // The callback receives a view, so the text is copied here before the call returns.
    std::vector<std::string> logged;
    auto s = CSVSerializer::DeserializeIdValue<Settings>("key,value\nlives  ,3\ntitle,Boom\n", 0, 1,
                                                         [&](std::string_view l) { logged.emplace_back(l); });
    // The key has two trailing spaces in the table and still finds its field.
    EXPECT_EQ(s.lives, 3);
    EXPECT_EQ(s.title, "Boom");
    // A field without a row is reported through the callback and does not raise an error.
    EXPECT_EQ(logged, (std::vector<std::string>{"Miss speed"}));
}

}  // namespace
