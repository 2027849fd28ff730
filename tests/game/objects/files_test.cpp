/*
 * Runs the file helpers and the analytics log against real files on disk. Each test starts from an
 * empty folder made by TempDir, writes through the helpers, and then checks the contents or the
 * text of the error. In the analytics test an event goes from LogEvent to the Analytics service
 * registered in the world and on to a sink that writes one JSON object per line, which Lines reads
 * back. The service must be registered before an event can be kept.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/analytics.h"
#include "engine/core/world.h"
#include "engine/storage/analytics_sink.h"
#include "game/objects/AnalyticsLogMgr.h"
#include "game/objects/FileUltil.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// The process id and test name keep runs in parallel out of each other's folders. The folder is
// emptied first because an id can come round again while an old folder still exists. It works only
// inside a running test, since it asks for the current test's name.
fs::path TempDir() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir =
        fs::temp_directory_path() / ("velmora_utils_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty list, and a newline at the end of the file adds no
// empty last line.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(FileUltilTest, WriteCreatesFoldersAndReplacesWholeFiles) {
    const fs::path dir = TempDir();
    const std::string file = (dir / "a/b/c/notes.txt").string();
    // Both settings must end the same way: the 5 bytes of "short" with no tail of the longer text
    // behind them. The first pass also has to create the three nested folders.
    for (bool isReplace : {true, false}) {
        ASSERT_TRUE(FileUltil::WriteFile(file, std::string("a much longer first content"), isReplace).Ok());
        auto written = FileUltil::WriteFile(file, std::string("short"), isReplace);
        ASSERT_TRUE(written.Ok()) << written.Error().What();
        EXPECT_EQ(written.Value(), 5u);
        EXPECT_EQ(FileUltil::ReadFile(file).Value(), "short");
    }
    // Nothing but the file is left in its folder (no temporary from the atomic write).
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir / "a/b/c")) ++entries;
    EXPECT_EQ(entries, 1);

    // Zero bytes and line-ending bytes would show up any text conversion or any stop at a
    // terminator.
    const std::vector<std::uint8_t> bytes{0, 255, 10, 13, 0, 7};
    ASSERT_TRUE(FileUltil::WriteFile((dir / "bin/data").string(), bytes, true).Ok());
    EXPECT_EQ(FileUltil::ReadFileByte((dir / "bin/data").string()).Value(), bytes);

    // No "/": the current folder.
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process. The write below uses EXPECT, so the old
    // folder is restored even when that write fails.
    fs::current_path(dir);
    EXPECT_TRUE(FileUltil::WriteFile("here.txt", std::string("x"), true).Ok());
    fs::current_path(before);
    EXPECT_TRUE(FileUltil::IsFileExists((dir / "here.txt").string()));

    EXPECT_FALSE(FileUltil::WriteFile((dir / "a/b").string(), std::string("x"), true).Ok()) << "a folder";
    EXPECT_FALSE(FileUltil::WriteFile((dir / "a/").string(), std::string("x"), true).Ok());
}

TEST(FileUltilTest, MissingFilesAreReportedByName) {
    const fs::path dir = TempDir();
    const std::string missing = (dir / "nothing.txt").string();
    EXPECT_FALSE(FileUltil::IsFileExists(missing));
    auto read = FileUltil::ReadFile(missing);
    ASSERT_FALSE(read.Ok());
    EXPECT_NE(read.Error().What().find("nothing.txt"), std::string::npos) << read.Error().What();
    EXPECT_FALSE(FileUltil::ReadFileByte(missing).Ok());
    EXPECT_FALSE(FileUltil::DeleteFile(missing).Ok());
    // With isReplace false a missing file is still created. Deleting it then succeeds, so the
    // failure above came from the file being absent.
    ASSERT_TRUE(FileUltil::WriteFile(missing, std::string("x"), false).Ok());
    EXPECT_TRUE(FileUltil::DeleteFile(missing).Ok());
    EXPECT_FALSE(FileUltil::IsFileExists(missing));
    EXPECT_FALSE(FileUltil::ReadFile(dir.string()).Ok()) << "a folder is not a file";
}

TEST(FileUltilTest, AFileOverTheBoundIsRefusedByName) {
    const fs::path dir = TempDir();
    const fs::path huge = dir / "huge.bin";
    // The temporary stream closes at the end of this statement, so the resize works on a closed
    // file.
    std::ofstream(huge).put('x');
    fs::resize_file(huge, FileUltil::kMaxReadBytes + 1);  // sparse: nothing is written
    // The braces hold string copies of both messages, so they outlive the temporary results they
    // came from.
    for (const std::string& what : {FileUltil::ReadFile(huge.string()).Error().What(),
                                    FileUltil::ReadFileByte(huge.string()).Error().What()}) {
        EXPECT_NE(what.find("huge.bin"), std::string::npos) << what;
        EXPECT_NE(what.find("larger than 64 MiB"), std::string::npos) << what;
    }
    // The bound is inclusive: exactly 64 MiB is read, and one byte more is refused.
    fs::resize_file(huge, FileUltil::kMaxReadBytes);
    EXPECT_EQ(FileUltil::ReadFileByte(huge.string()).Value().size(), FileUltil::kMaxReadBytes);
}

TEST(AnalyticsTest, EventsBecomeJsonLinesInABoundedFile) {
    const fs::path dir = TempDir();
    World world;
    EXPECT_FALSE(AnalyticsLogMgr::LogEvent(world, "no_sink")) << "no sink: not kept, no crash";
    // The profile folder does not exist yet and is created on the way to the first line. The 400
    // is the most bytes one file may hold.
    JsonLinesAnalytics sink({dir / "profile/analytics.jsonl", 400});
    Analytics analytics(&world.log(), &sink);
    world.SetService<Analytics>(&analytics);
    ASSERT_TRUE(AnalyticsLogMgr::LogEvent(world, "level_start"));
    ASSERT_TRUE(
        AnalyticsLogMgr::LogEvent(world, "ad_revenue", {{"network", "MAX"}, {"value", 0.25}, {"count", 3}}));
    EXPECT_FALSE(AnalyticsLogMgr::LogEvent(world, "")) << "an event needs a name";
    auto lines = Lines(dir / "profile/analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "level_start");
    EXPECT_TRUE(first["params"].empty());
    auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["event"], "ad_revenue");
    EXPECT_EQ(second["params"], (nlohmann::json{{"network", "MAX"}, {"value", 0.25}, {"count", 3}}));

    // Sixty lines of some 30 bytes come to far more than 400, so the log has to move on to a new
    // file more than once. The previous one stays beside it with the suffix .1, under the same
    // limit.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(AnalyticsLogMgr::LogEvent(world, "tick", {{"i", i}}));
    EXPECT_LE(fs::file_size(dir / "profile/analytics.jsonl"), 400u);
    EXPECT_LE(fs::file_size(dir / "profile/analytics.jsonl.1"), 400u);
    auto kept = Lines(dir / "profile/analytics.jsonl");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(nlohmann::json::parse(kept.back())["params"]["i"], 59) << "the newest event is kept";
    // The name alone is longer than a whole file may be, so the event is refused and not cut
    // short.
    EXPECT_FALSE(AnalyticsLogMgr::LogEvent(world, std::string(500, 'x'))) << "a line over the limit";
    EXPECT_TRUE(world.log().Contains("Analytics: ad_revenue")) << "events are logged as well";
}

}  // namespace
