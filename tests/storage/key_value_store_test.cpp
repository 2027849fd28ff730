/*
 * Exercises the key-value store through its public calls, mostly on a real file in a temporary
 * folder made afresh for each fixture test. Tests open the store with OpenStore, which gathers its
 * log lines in log_ and a failed open's reason in openError_, and often close and reopen it to see
 * what reached the file. Damaged, foreign and read-only files are prepared on disk first, and the
 * checks then cover the store's answers, its log and the files left beside it. The last tests need
 * no such folder: they cover the store in memory and the choice of the player's data directory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/storage/storage.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-store-XXXXXX").string();
        // mkdtemp writes the name it chose over the X characters, so it needs the string's own
        // buffer. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The profile folder is not created here, so a first open has to make it.
        path_ = dir_ / "profile" / "prefs.db";
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure without throwing, so a cleanup problem
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The store, or null with the reason in openError_.
    std::unique_ptr<KeyValueStore> OpenStore() {
        // The callback holds a pointer to the fixture, so a store opened here must not outlive the
        // test.
        auto opened = KeyValueStore::Open(path_, [this](std::string_view line) { log_.emplace_back(line); });
        if (!opened.Ok()) {
            openError_ = opened.Error().What();
            return nullptr;
        }
        // The store is held by a unique_ptr, which can only be moved out of the result.
        return std::move(opened).Value();
    }
    static void WriteFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    fs::path path_;
    std::vector<std::string> log_;
    std::string openError_;
};

// Plain equality is wrong for two floats: NaN differs from itself, and -0.0 equals 0.0. NaN is
// therefore tested by kind, and the sign bit is compared as well. The index check comes first
// because std::get throws when the variant holds another type.
void ExpectSameValue(const StoredValue& expected, const StoredValue& actual) {
    ASSERT_EQ(expected.index(), actual.index());
    if (const auto* f = std::get_if<float>(&expected)) {
        const float got = std::get<float>(actual);
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(*f, got);
            EXPECT_EQ(std::signbit(*f), std::signbit(got));
        }
    } else {
        EXPECT_EQ(expected, actual);
    }
}

// The defaults -7, -7.0f and "default" match none of the values in the round trip, so a lost key
// cannot pass for a stored one.
StoredValue ReadBack(const KeyValueStore& store, const std::string& key, ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return store.GetInt(key, -7);
        case ValueKind::Float:
            return store.GetFloat(key, -7.0f);
        case ValueKind::String:
            return store.GetString(key, "default");
    }
    return {};
}

TEST_F(KeyValueStoreTest, ValuesRoundTripExactlyAndSurviveReopening) {
    using Limits = std::numeric_limits<std::int32_t>;
    // The string with the embedded nul is given its length of 3; without it the constructor would
    // stop at the nul and the case would store just "a".
    const std::vector<std::pair<std::string, StoredValue>> cases = {
        {"zero", std::int32_t{0}},
        {"negative", std::int32_t{-1}},
        {"smallest", Limits::min()},
        {"largest", Limits::max()},
        {"volume", 0.75f},
        {"negative zero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"infinite", std::numeric_limits<float>::infinity()},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"empty", std::string()},
        {"json", std::string(R"({"inter_delay": 60, "admob_banner": "ca-app"})")},
        {"embedded nul", std::string("a\0b", 3)},
        {"utf8 key \xc3\xa9", std::string("\xe2\x98\x84 comet")},
        {"long", std::string(200000, 'x')},
    };
    {
        // The inner scope closes this store before the reopening below, so the second round of
        // reads comes from what was saved.
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : cases) {
            // The visitor picks the setter from the type the variant holds. An ASSERT inside it
            // leaves only the lambda, so a failed write does not stop the remaining cases from
            // being tried.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::int32_t>) {
                        ASSERT_TRUE(store->SetInt(key, v));
                    }
                    if constexpr (std::is_same_v<T, float>) {
                        ASSERT_TRUE(store->SetFloat(key, v));
                    }
                    if constexpr (std::is_same_v<T, std::string>) {
                        ASSERT_TRUE(store->SetString(key, v));
                    }
                },
                value);
        }
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE(key);
            ExpectSameValue(value, ReadBack(*store, key, KindOf(value)));
        }
    }
    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened->HasKey(key));
        ExpectSameValue(value, ReadBack(*reopened, key, KindOf(value)));
    }
    // Neither opening a new file nor reopening a good one may log anything.
    EXPECT_TRUE(log_.empty());
}

TEST_F(KeyValueStoreTest, EveryWriteIsVisibleToAnotherOpeningAtOnce) {
    auto writer = OpenStore();
    ASSERT_NE(writer, nullptr);
    // The writer stays open through the whole test, so the value cannot owe its arrival in the
    // file to closing the store.
    ASSERT_TRUE(writer->SetInt("sessionplay", 3));
    auto reader = OpenStore();  // a second connection sees only what reached the file
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetInt("sessionplay"), 3);
    // The reader was opened before this delete, so it must not answer from a copy taken at
    // opening.
    ASSERT_TRUE(writer->DeleteKey("sessionplay"));
    EXPECT_FALSE(reader->HasKey("sessionplay"));
}

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheDefaults) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("firstplay"));
    EXPECT_EQ(store->KindOfKey("firstplay"), std::nullopt);
    EXPECT_EQ(store->GetInt("GraphicQuality", 1), 1);
    EXPECT_EQ(store->GetInt("dislikegame"), 0);
    EXPECT_EQ(store->GetFloat("PrefMusicVolume"), 0.0f);
    EXPECT_EQ(store->GetString("android_config"), "");
    EXPECT_EQ(store->GetString("android_config", "{}"), "{}");
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(store->DeleteKey("never written"));

    ASSERT_TRUE(store->SetInt("tutorial", 1));
    ASSERT_TRUE(store->DeleteKey("tutorial"));
    EXPECT_FALSE(store->HasKey("tutorial"));
    EXPECT_EQ(store->GetInt("tutorial", 5), 5);
}

TEST_F(KeyValueStoreTest, ReadingAnotherKindGivesTheDefaultAndAWriteReplacesTheKind) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetString("SoundOn", "1"));
    EXPECT_TRUE(store->HasKey("SoundOn"));
    EXPECT_EQ(store->KindOfKey("SoundOn"), ValueKind::String);
    // Kinds are not converted: the string "1" is not parsed into a number, and further down the
    // float 1.0 does not read as the int 1. The default of 9 tells a refusal apart from a
    // conversion.
    EXPECT_EQ(store->GetInt("SoundOn", 9), 9);
    EXPECT_EQ(store->GetFloat("SoundOn", 9.5f), 9.5f);

    ASSERT_TRUE(store->SetFloat("SoundOn", 1.0f));
    EXPECT_EQ(store->KindOfKey("SoundOn"), ValueKind::Float);
    EXPECT_EQ(store->GetInt("SoundOn", 9), 9);
    EXPECT_EQ(store->GetString("SoundOn", "none"), "none");

    ASSERT_TRUE(store->SetInt("SoundOn", 1));
    EXPECT_EQ(store->GetInt("SoundOn", 9), 1);
    EXPECT_EQ(store->GetFloat("SoundOn", 9.5f), 9.5f);
    // Three writes of different kinds under one name leave a single entry, not one per kind.
    EXPECT_EQ(store->Entries().size(), 1u);
}

TEST_F(KeyValueStoreTest, EntriesListEveryKeyWithItsKindInKeyOrder) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
    ASSERT_TRUE(store->SetString("ios_config", "{}"));
    ASSERT_TRUE(store->SetInt("SoundOn", 0));
    ASSERT_TRUE(store->SetFloat("PrefSoundVolume", 0.25f));
    ASSERT_TRUE(store->SetInt("GraphicQuality", 2));

    // The order is by character code, where capitals precede small letters: "SoundOn" comes before
    // "ios_config". Ignoring case would put "ios_config" second, and the order of writing would
    // put it first.
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "GraphicQuality");
    EXPECT_EQ(entries[0].value, StoredValue{std::int32_t{2}});
    EXPECT_EQ(entries[1].key, "PrefSoundVolume");
    EXPECT_EQ(entries[1].value, StoredValue{0.25f});
    EXPECT_EQ(entries[2].key, "SoundOn");
    EXPECT_EQ(entries[2].value, StoredValue{std::int32_t{0}});
    EXPECT_EQ(entries[3].key, "ios_config");
    EXPECT_EQ(KindOf(entries[3].value), ValueKind::String);
    EXPECT_EQ(KindName(KindOf(entries[3].value)), "string");
}

// A way to spoil a store file: make leaves the bad file at the path it is given, whose folder must
// already exist unless make creates it.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST_F(KeyValueStoreTest, AnUnreadableFileIsReportedKeptAsideAndReplacedByAFreshStore) {
    const std::vector<BadFileCase> cases = {
        {"garbage", [](const fs::path& p) { WriteFile(p, "this is not a preferences store\n"); }},
        {"truncated store",
         [](const fs::path& p) {
             {
                 // This store is opened without a log callback, so preparing the file adds nothing
                 // to log_. Its scope ends before the resize, which then cuts a closed file.
                 auto opened = KeyValueStore::Open(p);
                 ASSERT_TRUE(opened.Ok()) << opened.Error().What();
                 auto store = std::move(opened).Value();
                 // 200 values of 100 bytes come to 20,000 bytes, so halving the file loses stored
                 // data.
                 for (int i = 0; i < 200; ++i)
                     ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(100, 'v')));
             }
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"someone else's database",
         [](const fs::path& p) {
             // This is a sound SQLite database with a foreign table, so being able to open the
             // file is not enough to accept it as a store.
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE entries(name TEXT, score REAL)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the folder also removes the file set aside by the previous case, which would
        // otherwise still hold the .corrupt name.
        fs::remove_all(path_.parent_path());
        fs::create_directories(path_.parent_path());
        c.make(path_);
        // The bytes are read before the open, since afterwards a fresh store stands at this path.
        const std::string badBytes = ReadFile(path_);
        log_.clear();

        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(path_.string()), std::string::npos) << log_[0];
        fs::path aside = path_;
        // Appending with += extends the file name to prefs.db.corrupt, where / would name
        // something inside a folder.
        aside += ".corrupt";
        EXPECT_EQ(ReadFile(aside), badBytes);
        EXPECT_TRUE(store->Entries().empty());

        ASSERT_TRUE(store->SetInt("firstplay", 1));
        // Closing first makes the next open read the fresh file from disk.
        store.reset();
        auto reopened = OpenStore();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetInt("firstplay"), 1);
        EXPECT_EQ(log_.size(), 1u) << "the fresh store must open cleanly";
    }
}

TEST_F(KeyValueStoreTest, ASetAsideFileNeverReplacesAnEarlierOne) {
    for (const char* junk : {"first junk\n", "second junk\n"}) {
        WriteFile(path_, junk);
        // The returned store is destroyed at the end of the statement. The next round then
        // overwrites the fresh store with junk, so a second bad file needs a name while .corrupt
        // is taken.
        ASSERT_NE(OpenStore(), nullptr);
    }
    fs::path first = path_, second = path_;
    first += ".corrupt";
    second += ".corrupt.1";
    EXPECT_EQ(ReadFile(first), "first junk\n");
    EXPECT_EQ(ReadFile(second), "second junk\n");
}

// Makes a file read-only for this process: immutable for root, which ignores the mode bits.
bool MakeReadOnly(const fs::path& p, bool on) {
    if (::geteuid() == 0) {
        int fd = ::open(p.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Only the immutable bit changes; the other attributes are written back as read. If
        // reading them failed, the && below skips the write and the function returns false.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    // Switching off gives the owner read and write access and does not bring back the earlier
    // mode. This overload throws on failure, so reaching the return means that the mode was set.
    fs::permissions(p, on ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                          : fs::perms::owner_read | fs::perms::owner_write);
    return true;
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsReadAndLeftAsItIs) {
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("sound", 0));
        ASSERT_TRUE(store->SetString("name", "kept"));
    }
    if (!MakeReadOnly(path_, true)) GTEST_SKIP() << "files cannot be made read-only here";
    // The destructor runs on each way out of the test, skips and failed asserts included, and
    // before TearDown, which could not delete an immutable file.
    struct Restore {
        fs::path p;
        ~Restore() { MakeReadOnly(p, false); }
    } restore{path_};
    // Append mode keeps the contents intact if the open does succeed.
    if (std::ofstream(path_, std::ios::app)) GTEST_SKIP() << "read-only files are still writable here";
    const std::string bytes = ReadFile(path_);
    // The second run must read 0 again although the first one set 1, which shows that the change
    // lived only as long as its store.
    for (int run = 0; run < 2; ++run) {
        log_.clear();
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("sound", 1), 0) << "the player's settings are read";
        EXPECT_EQ(store->GetString("name"), "kept");
        EXPECT_TRUE(store->SetInt("sound", 1)) << "changes are kept for the run";
        EXPECT_EQ(store->GetInt("sound", 0), 1);
        // Counted after the write, so opening logs one line and the change adds none.
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(path_.string()), std::string::npos) << log_[0];
    }
    EXPECT_EQ(ReadFile(path_), bytes) << "the file is left as it was";
    fs::path aside = path_;
    aside += ".corrupt";
    EXPECT_FALSE(fs::exists(aside));
}

TEST_F(KeyValueStoreTest, OpenCreatesFoldersAndFailsCleanlyWhereNoStoreCanBe) {
    path_ = dir_ / "a" / "b" / "c" / "prefs.db";
    EXPECT_NE(OpenStore(), nullptr);
    EXPECT_TRUE(fs::exists(path_));

    WriteFile(dir_ / "plain-file", "x");
    path_ = dir_ / "plain-file" / "prefs.db";  // a folder cannot be made under a file
    EXPECT_EQ(OpenStore(), nullptr);
    EXPECT_TRUE(log_.empty()) << "the failure is the caller's to report";
    // rfind from position 0 can match only at the start, which makes this a prefix test. The
    // system's own reason after it is left open.
    EXPECT_EQ(openError_.rfind(path_.string() + ": cannot create the folder of the store: ", 0), 0u)
        << openError_;
}

TEST(KeyValueStoreMemory, WorksWithoutAFile) {
    auto store = KeyValueStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Path().empty());
    ASSERT_TRUE(store->SetFloat("PrefMusicVolume", 0.5f));
    EXPECT_EQ(store->GetFloat("PrefMusicVolume"), 0.5f);
}

TEST(PlayerDataDirectory, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute first path wins and gets just "velmora" added. Unset, empty and relative ones
    // all fall back to .local/share under the home folder.
    const Case cases[] = {
        {"/data/xdg", "/home/pat", "/data/xdg/velmora"},
        {nullptr, "/home/pat", "/home/pat/.local/share/velmora"},
        {"", "/home/pat", "/home/pat/.local/share/velmora"},
        {"relative/xdg", "/home/pat", "/home/pat/.local/share/velmora"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(DefaultPlayerDataDirectory(c.xdg, c.home), fs::path(c.expected));
    }
    // Without arguments the rest of the path depends on the machine, so only the last part is
    // checked.
    EXPECT_EQ(DefaultPlayerDataDirectory().filename(), "velmora");
}

}  // namespace
}  // namespace velmora
