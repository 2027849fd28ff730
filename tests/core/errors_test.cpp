// The error model: Result and Error, the check macro, log levels, and the world's guard.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/core.h"
#include "engine/core/result.h"

using namespace velmora;

namespace {

// Error::What joins the place and the message. A zero line drops the ":12" part, and an empty
// place drops the whole prefix, so no stray ":" or ":0" is left in front of the message.
TEST(ErrorsTest, AnErrorSaysAsMuchOfWhereAsIsKnown) {
    struct Case {
        Error error;
        const char* what;
    };
    for (const Case& c : {Case{{"Scenes/Home.json", 12, "unknown key"}, "Scenes/Home.json:12: unknown key"},
                          Case{{"Sounds/boom.wav", 0, "bad WAV file"}, "Sounds/boom.wav: bad WAV file"},
                          Case{{"", 0, "mesh: no vertices"}, "mesh: no vertices"}})
        EXPECT_EQ(c.error.What(), c.what);

    // A move-only value shows that a Result can be built from its value and give up ownership:
    // Value() on an rvalue moves the unique_ptr out, where a copy would not compile.
    Result<std::unique_ptr<int>> made = std::make_unique<int>(4);
    ASSERT_TRUE(made.Ok());
    std::unique_ptr<int> taken = std::move(made).Value();
    EXPECT_EQ(*taken, 4);
    Result<int> failed = Result<int>::Fail("no such thing");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Error().What(), "no such thing");
    EXPECT_THROW((void)failed.Value(), std::bad_variant_access) << "reading a failure is a fault, not a zero";
}

int halveCheckLine = 0;
int Halve(Log& log, int n) {
    // The check must stay on the very next line. Anything put between the two, even a comment,
    // makes the stored number differ from the one the macro logs.
    halveCheckLine = __LINE__ + 1;
    VELMORA_CHECK(log, n % 2 == 0, -1);
    return n / 2;
}

// Covers the form of the check with no return value, for void functions. The count goes up only
// when the check lets the call through.
void Touch(Log* log, const int* p, int& touched) {
    VELMORA_CHECK(log, p != nullptr);
    ++touched;
}

TEST(ErrorsTest, AFailedCheckLogsTheConditionWithFileAndLineAndReturns) {
    Log log;
    log.SetEcho(false);
    EXPECT_EQ(Halve(log, 8), 4);
    EXPECT_TRUE(log.Lines().empty());
    // 7 % 2 is 1, so the macro returns its third argument, -1, and the division that would give 3
    // is not reached.
    EXPECT_EQ(Halve(log, 7), -1);
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "check failed: n % 2 == 0 (tests/core/errors_test.cpp:" + std::to_string(halveCheckLine) + ")");

    int touched = 0;
    const int value = 1;
    Touch(&log, &value, touched);
    Touch(&log, nullptr, touched);
    Touch(nullptr, nullptr, touched);  // no log: the line goes to stderr
    EXPECT_EQ(touched, 1);
    // One line comes from Halve(log, 7) and one from the null pointer passed with a log. The call
    // without a log adds nothing here.
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
}

TEST(ErrorsTest, LinesBelowTheLogLevelAreDroppedAndSinksHearTheLevel) {
    Log log;
    log.SetEcho(false);
    std::vector<std::pair<LogLevel, std::string>> heard;
    // The sink holds a reference to heard, which is destroyed before log, so the id is kept to
    // remove the sink at the end of the test.
    const int sink =
        log.AddSink([&](LogLevel level, std::string_view line) { heard.emplace_back(level, line); });
    log.Write(LogLevel::Debug, "chunk 4 rebuilt");
    log.Write("Screen dpi: 326.000000");
    log.Write(LogLevel::Warning, "odd");
    log.Write(LogLevel::Error, "Update failed: boom");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Screen dpi: 326.000000", "odd", "Update failed: boom"}))
        << "the game's own lines keep their exact text";
    // The line written without a level is kept by default but missing here, so it ranks below
    // Warning.
    EXPECT_EQ(log.Lines(LogLevel::Warning), (std::vector<std::string>{"odd", "Update failed: boom"}));
    // Four lines were written and the Debug one was dropped before it reached the sink, so index 2
    // is the error.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].first, LogLevel::Error);

    log.SetLevel(LogLevel::Debug);
    log.Write(LogLevel::Debug, "chunk 5 rebuilt");
    EXPECT_TRUE(log.Contains("chunk 5"));
    log.RemoveSink(sink);
}

// Throws what it is told to from Update.
class Thrower : public Behaviour {
    VELMORA_COMPONENT(Thrower, Behaviour)
  public:
    int kind = 0;  // 0 a std::exception, 1 an int, 2 a string
    void Update() override {
        if (kind == 0) throw std::runtime_error("out of rockets");
        if (kind == 1) throw 7;
        throw std::string("not an exception");
    }
};

class Counter : public Behaviour {
    VELMORA_COMPONENT(Counter, Behaviour)
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(ErrorsTest, TheWorldsGuardCatchesAnythingAHandlerThrowsAndTheFrameGoesOn) {
    World world;
    world.log().SetEcho(false);
    GameObject* o = world.CreateObject("Thrower");
    // The throwers are added before the Counter, so its count shows whether the frame got past
    // them.
    for (int kind : {0, 1, 2}) o->AddComponent<Thrower>()->kind = kind;
    auto* after = o->AddComponent<Counter>();

    world.Step(1 / 90.0f);  // Start
    world.Step(1 / 90.0f);
    // Update runs in the same step as Start, so two steps give two updates.
    EXPECT_EQ(after->updates, 2) << "the behaviours after the throwers still ran";
    // Three throwers fail once in each of two steps: 3 * 2 = 6.
    EXPECT_EQ(world.handlerFailures(), 6);
    std::vector<std::string> errors = world.log().Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], "Update failed: out of rockets");
    // Only a std::exception has a text the log can quote. The int and the string both get the
    // generic wording, and the string's content is not logged.
    EXPECT_EQ(errors[1], "Update failed: unknown exception");
    EXPECT_EQ(errors[2], "Update failed: unknown exception");
}

}  // namespace
