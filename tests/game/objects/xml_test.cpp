/*
 * Round-trips a sample struct through XML and checks that bad documents come back as error
 * results. Loadout lists its fields in `Fields` and Kind gets its names from an EnumNames
 * specialization; the serializer templates find both at compile time, so they stand before the
 * tests. The first test writes a filled struct, reads it back and compares, then reads a sparse
 * document. The second runs a table of documents that must fail, each with a telling phrase in its
 * message.
 */
#include <gtest/gtest.h>

#include "game/objects/XMLMgr.h"

using namespace velmora;

namespace {

enum class Kind { Small, Large };

}  // namespace

// A specialization has to be declared in a scope that encloses velmora, so the unnamed namespace
// is closed around it. Kind is still visible here.
template <>
struct velmora::EnumNames<Kind> {
    static constexpr std::pair<Kind, const char*> values[] = {{Kind::Small, "Small"}, {Kind::Large, "Large"}};
};

namespace {

// A field missing from the document comes back with its default, as speed does in the sparse case.
struct Loadout {
    std::string name;
    int count = 0;
    float speed = 0;
    bool unlocked = false;
    Kind kind = Kind::Small;
    Vector3 offset{0};
    Color tint{1, 1, 1, 1};
    std::vector<int> levels;
    std::vector<std::string> tags;
    static void Fields(FieldList<Loadout>& f) {
        // These strings are the element names in the XML. An element that matches none of them is
        // an error, so changing a string makes documents written before unreadable.
        f.Add("name", &Loadout::name)
            .Add("count", &Loadout::count)
            .Add("speed", &Loadout::speed)
            .Add("unlocked", &Loadout::unlocked)
            .Add("kind", &Loadout::kind)
            .Add("offset", &Loadout::offset)
            .Add("tint", &Loadout::tint)
            .Add("levels", &Loadout::levels)
            .Add("tags", &Loadout::tags);
    }
};

TEST(XmlTest, RoundTripOfThePublicFields) {
    Loadout in;
    in.name = "42";  // a string that looks like a number stays a string
    in.count = -7;
    in.speed = 0.1f;
    in.unlocked = true;
    in.kind = Kind::Large;
    in.offset = {1.5f, -2, 3};
    in.tint = {0.25f, 0.5f, 1, 0.75f};
    in.levels = {3, 1, 2};
    // One tag needs escaping, one is empty and must not vanish from the list, and one holds a
    // comma that must not split it in two.
    in.tags = {"a<b & \"c\"", "", "1,2"};
    const std::string xml = XMLSerializerUltil::SerializeXML(in);
    EXPECT_NE(xml.find("<Loadout>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<kind>Large</kind>"), std::string::npos) << xml;
    XMLMgr mgr(nullptr);
    auto out = mgr.DeserializeXML<Loadout>(xml);
    ASSERT_TRUE(out.Ok()) << out.Error().What() << "\n" << xml;
    const Loadout& o = out.Value();
    EXPECT_EQ(o.name, "42");
    EXPECT_EQ(o.count, -7);
    // Compared exactly: 0.1f has no exact decimal form of few digits, so the writer must put out
    // enough digits to get the same float back.
    EXPECT_EQ(o.speed, 0.1f);
    EXPECT_TRUE(o.unlocked);
    EXPECT_EQ(o.kind, Kind::Large);
    EXPECT_EQ(o.offset, in.offset);
    EXPECT_EQ(o.tint, in.tint);
    EXPECT_EQ(o.levels, in.levels);
    EXPECT_EQ(o.tags, in.tags);
    // Writing the value that was read gives the same text again, and the manager's method agrees
    // with the static one.
    EXPECT_EQ(mgr.SerializeXML(o), xml);

    // Empty lists and strings, and fields left out, read back too.
    auto sparse =
        XMLSerializerUltil::DeserializeXML<Loadout>("<Loadout><name/><levels/><count>5</count></Loadout>");
    ASSERT_TRUE(sparse.Ok()) << sparse.Error().What();
    EXPECT_EQ(sparse.Value().name, "");
    EXPECT_TRUE(sparse.Value().levels.empty());
    EXPECT_EQ(sparse.Value().count, 5);
    EXPECT_EQ(sparse.Value().speed, 0.0f);
}

TEST(XmlTest, BadDocumentsAreErrorsForTheCaller) {
    // The tags balance, so the document is well formed and only its depth or content can be
    // refused; the message must speak of the depth.
    std::string deep = "<Loadout><levels>";
    for (int i = 0; i < 200; ++i) deep += "<item>";
    for (int i = 0; i < 200; ++i) deep += "</item>";
    deep += "</levels></Loadout>";
    struct Case {
        std::string xml;
        // Only a part of the message is compared, so the wording around it may change.
        const char* says;
    };
    // The number 99999999999 is beyond a 32-bit int, and the offset has one item where three are
    // needed. The last document is 8 MiB of spaces plus 19 characters of tags, just over the
    // limit.
    const Case cases[] = {
        {"", "not XML"},
        {"<Loadout><count>1</count>", "not XML"},
        {"<Other><count>1</count></Other>", "<Loadout>"},
        {"<Loadout><colour>1</colour></Loadout>", "colour"},
        {"<Loadout><count>many</count></Loadout>", "count"},
        {"<Loadout><count>99999999999</count></Loadout>", "range"},
        {"<Loadout><kind>Medium</kind></Loadout>", "kind"},
        {"<Loadout><offset><item>1</item></offset></Loadout>", "offset"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE Loadout [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
         "<Loadout><name>&x;</name></Loadout>",
         "document type"},
        {"<!DOCTYPE Loadout SYSTEM \"http://example.invalid/l.dtd\"><Loadout/>", "document type"},
        {deep, "deeply"},
        {"<Loadout>" + std::string(8u << 20, ' ') + "</Loadout>", "larger than 8 MiB"},
    };
    for (const Case& c : cases) {
        auto r = XMLSerializerUltil::DeserializeXML<Loadout>(c.xml);
        ASSERT_FALSE(r.Ok()) << c.xml;
        EXPECT_NE(r.Error().What().find(c.says), std::string::npos) << r.Error().What();
    }
    // The line of the bad value is named.
    auto r = XMLSerializerUltil::DeserializeXML<Loadout>(
        "<Loadout>\n<name>x</name>\n<count>x</count>\n</Loadout>");
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.Error().What().find(":3:"), std::string::npos) << r.Error().What();
}

}  // namespace
