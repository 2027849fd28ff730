#pragma once
// The persistent key/value store: the player's preferences and the stored copies of downloaded
// documents live here and survive restarts. SQLite does the keeping; nothing of it shows here.
//
// Three value kinds: 32-bit integers, 32-bit floats and strings. A key holds one value of one kind;
// writing a key with another kind replaces both its value and its kind. Reading a key as a kind it
// does not hold gives the caller's default, exactly as if the key were absent.
//
// Every write reaches the disk before it returns: the game never asks the store to save.
// The store is used from the main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/result.h"

namespace velmora {

// One line of news from the store (a corrupt file put aside, a write that failed); the store goes
// on working after every one of them.
using StorageLog = std::function<void(std::string_view line)>;

enum class ValueKind { Int, Float, String };

// The index of the alternative is the kind, in ValueKind's order.
using StoredValue = std::variant<std::int32_t, float, std::string>;

[[nodiscard]] ValueKind KindOf(const StoredValue& value);
[[nodiscard]] std::string_view KindName(ValueKind kind);

struct StoredEntry {
    std::string key;
    StoredValue value;
};

class KeyValueStore {
  public:
    // Opens (creating it and its directories if needed) the store file at `path`. A file SQLite
    // reports as damaged or not a store is reported through `log`, renamed to "<name>.corrupt"
    // (or "<name>.corrupt.N", never over an earlier one) and replaced by a fresh, empty store. A
    // file that cannot be written (or read) is left untouched: its values are read if they can be,
    // into an in-memory store for the run, with one line through `log`. A store another process
    // keeps locked is given up within a second. Fails only when no store can be made there at all
    // (an unwritable directory, a locked store); the error names the file and why.
    [[nodiscard]] static Result<std::unique_ptr<KeyValueStore>> Open(const std::filesystem::path& path,
                                                                     StorageLog log = {});
    // A store that forgets everything when closed: for headless tests and as a fallback.
    [[nodiscard]] static std::unique_ptr<KeyValueStore> OpenInMemory(StorageLog log = {});

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    [[nodiscard]] bool HasKey(std::string_view key) const;
    [[nodiscard]] std::optional<ValueKind> KindOfKey(std::string_view key) const;

    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each write is durable when it returns true; a failed write is logged and returns false.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);

    // Every stored key with its kind and value, ordered by key (byte order), for state dumps.
    [[nodiscard]] std::vector<StoredEntry> Entries() const;

    // Where the store lives; empty for an in-memory store.
    [[nodiscard]] const std::filesystem::path& Path() const;

  private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);
    [[nodiscard]] std::optional<StoredValue> Read(std::string_view key) const;
    bool Write(std::string_view key, const StoredValue& value);

    std::unique_ptr<Impl> impl_;
};

// The folder the player's data (the preferences store) lives in: $XDG_DATA_HOME/velmora when that
// variable names an absolute folder, else $HOME/.local/share/velmora (HOME from the password
// database when unset).
[[nodiscard]] std::filesystem::path DefaultPlayerDataDirectory();
// The same rule over given values (null or empty means unset), so it can be checked without
// touching the environment.
[[nodiscard]] std::filesystem::path DefaultPlayerDataDirectory(const char* xdgDataHome, const char* home);

}  // namespace velmora
