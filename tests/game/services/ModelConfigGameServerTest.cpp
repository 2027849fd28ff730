/*
 * Pins the path a configuration document takes: DefaultModelConfig builds the record for each
 * platform, ParseModelConfig turns text into a record or into nothing, and ToJson writes a record
 * out again. Expected records are built by hand from a default-constructed ModelConfigGameServer
 * and compared in one go, so a field filled by mistake shows as well as one left out. The last
 * test closes the loop by parsing what ToJson wrote.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/services/ModelConfigGameServer.h"

namespace velmora {
namespace {

// Three different values, so a default record that put one id into another's field would fail the
// comparisons below.
const AdMobUnitIds kIds{"ca-app-pub-0000000000000000/1111111111", "ca-app-pub-0000000000000000/2222222222",
                        "ca-app-pub-0000000000000000/3333333333"};

TEST(ModelConfigGameServer, DefaultRecordsSwitchEveryAdOnAndDifferOnlyInBannerReload) {
    const auto android = DefaultModelConfig(ConfigPlatform::Android, kIds);
    EXPECT_EQ(android.admob_show_banner, 1);
    EXPECT_EQ(android.admob_show_inter, 1);
    EXPECT_EQ(android.admob_show_native, 1);
    EXPECT_EQ(android.admob_show_reward, 1);
    EXPECT_EQ(android.inter_start, 0);
    EXPECT_EQ(android.inter_delay, 60);
    EXPECT_EQ(android.banner_reload, 0);
    EXPECT_EQ(android.admob_banner, kIds.banner);
    EXPECT_EQ(android.admob_inter, kIds.inter);
    EXPECT_EQ(android.admob_reward, kIds.reward);
    // A set but empty string, unlike the nullopt of the fields below. std::optional compares the
    // two as different, and ToJson keeps them apart as "" and null.
    EXPECT_EQ(android.admob_native, std::optional<std::string>(""));
    EXPECT_EQ(android.version_name, std::nullopt);
    EXPECT_EQ(android.admob_account, std::nullopt);
    EXPECT_EQ(android.update_link, std::nullopt);
    EXPECT_EQ(android.version_code, 0);
    EXPECT_EQ(android.update_mode, 0);

    auto ios = DefaultModelConfig(ConfigPlatform::Ios, kIds);
    EXPECT_EQ(ios.banner_reload, 60);
    // Levelling the one field that may differ lets a single comparison cover all the others: if
    // inter_delay were 60 on one platform and 45 on the other, this would fail without a line of
    // its own.
    ios.banner_reload = 0;
    EXPECT_EQ(ios, android);
}

// The four switches and inter_start take the values 0 to 4, so a member read into its neighbour's
// field shows up. The 2 and 3 also show that a switch is kept as the integer it was, not folded to
// 0 or 1.
TEST(ModelConfigGameServer, AFullDocumentSetsEveryField) {
    const auto parsed = ParseModelConfig(R"({
        "version_name": "1.4.0", "version_code": 14,
        "admob_show_banner": 0, "admob_show_inter": 1, "admob_show_native": 2, "admob_show_reward": 3,
        "inter_start": 4, "inter_delay": 45,
        "admob_banner": "b", "admob_inter": "i", "admob_native": "n", "admob_reward": "r",
        "admob_account": "acct", "product": "velmora",
        "update_mode": 1, "update_tile": "New planets", "update_message": "Update now",
        "update_action": "Update", "update_link": "https://example.invalid/velmora",
        "update_is_ads": 1, "banner_reload": 30, "event_inter_play": 5
    })");
    ASSERT_TRUE(parsed.has_value());
    ModelConfigGameServer expected;
    expected.version_name = "1.4.0";
    expected.version_code = 14;
    expected.admob_show_banner = 0;
    expected.admob_show_inter = 1;
    expected.admob_show_native = 2;
    expected.admob_show_reward = 3;
    expected.inter_start = 4;
    expected.inter_delay = 45;
    expected.admob_banner = "b";
    expected.admob_inter = "i";
    expected.admob_native = "n";
    expected.admob_reward = "r";
    expected.admob_account = "acct";
    expected.product = "velmora";
    expected.update_mode = 1;
    expected.update_tile = "New planets";
    expected.update_message = "Update now";
    expected.update_action = "Update";
    expected.update_link = "https://example.invalid/velmora";
    expected.update_is_ads = 1;
    expected.banner_reload = 30;
    expected.event_inter_play = 5;
    EXPECT_EQ(*parsed, expected);
}

struct DocumentCase {
    const char* name;
    // A std::string with its own length, because one case holds a NUL byte in its middle and a C
    // string would end there.
    std::string text;
    // No value means the text must be refused; a zero record means it is accepted but sets
    // nothing.
    std::optional<ModelConfigGameServer> expected;
};

// Takes a plain function pointer, so only lambdas without captures fit. Each case then names just
// the fields that differ from the zero record.
ModelConfigGameServer With(void (*edit)(ModelConfigGameServer&)) {
    ModelConfigGameServer config;
    edit(config);
    return config;
}

TEST(ModelConfigGameServer, ParsesStrictlyAndLeavesAbsentMembersZero) {
    const std::optional<ModelConfigGameServer> rejected;
    // Not the same as the defaults: inter_delay is 0 here but 60 in DefaultModelConfig, so a
    // document that leaves it out does not fall back to 60.
    const ModelConfigGameServer zero;
    // Integers must be whole and fit 32 bits: 2147483647 and 60.0 pass, 2147483648 and 60.5 do
    // not. Null unsets a string but is refused for an integer. One bad member refuses the whole
    // document, so the valid inter_delay of 30 beside a false update_link is lost too. The 100000
    // nested brackets must not exhaust the stack: alone they are refused as an array, inside an
    // unknown member they are skipped.
    const std::vector<DocumentCase> cases = {
        // Absent members are zero or unset: a lone switch turns the other ads off too.
        {"only one member", R"({"admob_show_inter": 0})", zero},
        {"empty object", "{}", zero},
        {"other members ignored", R"({"colour": "red", "inter_delay": 30, "nested": {"a": [1]}})",
         With([](ModelConfigGameServer& c) { c.inter_delay = 30; })},
        {"members in any order", R"({"update_mode": 1, "version_code": 2})",
         With([](ModelConfigGameServer& c) {
             c.update_mode = 1;
             c.version_code = 2;
         })},
        {"empty string is set", R"({"admob_native": ""})",
         With([](ModelConfigGameServer& c) { c.admob_native = ""; })},
        {"null string is unset", R"({"admob_native": null})", zero},
        {"largest int", R"({"inter_delay": 2147483647})",
         With([](ModelConfigGameServer& c) { c.inter_delay = 2147483647; })},
        {"smallest int", R"({"inter_delay": -2147483648})",
         With([](ModelConfigGameServer& c) { c.inter_delay = -2147483647 - 1; })},
        {"integral number", R"({"inter_delay": 60.0})",
         With([](ModelConfigGameServer& c) { c.inter_delay = 60; })},
        {"surrounding white space", " \n{\"banner_reload\": 5}\n ",
         With([](ModelConfigGameServer& c) { c.banner_reload = 5; })},

        {"int above range", R"({"inter_delay": 2147483648})", rejected},
        {"int below range", R"({"inter_delay": -2147483649})", rejected},
        {"huge int", R"({"inter_delay": 100000000000000000000000})", rejected},
        {"fraction", R"({"inter_delay": 60.5})", rejected},
        {"int as string", R"({"inter_delay": "60"})", rejected},
        {"int as bool", R"({"admob_show_inter": true})", rejected},
        {"int as null", R"({"admob_show_inter": null})", rejected},
        {"int as array", R"({"admob_show_inter": [1]})", rejected},
        {"string as number", R"({"admob_banner": 5})", rejected},
        {"string as object", R"({"admob_banner": {"id": "x"}})", rejected},
        {"one bad member among good ones", R"({"inter_delay": 30, "update_link": false})", rejected},

        {"array", "[]", rejected},
        {"string", R"("inter_delay")", rejected},
        {"number", "60", rejected},
        {"null", "null", rejected},
        {"empty text", "", rejected},
        {"unterminated", R"({"inter_delay": 60)", rejected},
        {"trailing garbage", R"({"inter_delay": 60} x)", rejected},
        {"html error page", "<html><body>502 Bad Gateway</body></html>", rejected},
        {"invalid utf-8", "{\"product\": \"\xff\xfe\"}", rejected},
        {"nul bytes", std::string("{\0}", 3), rejected},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), rejected},
        {"deep nesting in a member", "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseModelConfig(c.text);
        // ASSERT leaves the test when the verdicts differ, so the expected record below is only
        // read when there is one.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
        }
    }
}

TEST(ModelConfigGameServer, ToJsonNamesEveryFieldAndParsesBack) {
    const auto android = DefaultModelConfig(ConfigPlatform::Android, kIds);
    const nlohmann::json dumped = ToJson(android);
    // Unset strings are written as null rather than left out, so they count too and the size stays
    // 22 whatever the record holds.
    EXPECT_EQ(dumped.size(), 22u);
    EXPECT_EQ(dumped.at("inter_delay"), 60);
    EXPECT_EQ(dumped.at("admob_native"), "");
    EXPECT_TRUE(dumped.at("version_name").is_null());

    // The round trip needs the parser to read null as unset and "" as set; otherwise version_name
    // or admob_native would come back changed.
    const auto back = ParseModelConfig(dumped.dump());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, android);
}

}  // namespace
}  // namespace velmora
