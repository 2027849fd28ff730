#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/storage/storage.h"

namespace velmora {
namespace {

// One row per key. `value` has no declared type, so SQLite keeps exactly the storage class it
// is given (INTEGER, REAL or TEXT) and `kind` says which one the game wrote.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

constexpr const char* kSelectSql = "SELECT kind, value FROM entries WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kAllSql = "SELECT key, kind, value FROM entries ORDER BY key";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// Leaves a shared statement ready for its next use however the current use ends.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Turns one stored row back into a value; a row that does not hold what its kind says (a file
// edited by hand, a kind from a later version) reads as absent rather than as a wrong value.
std::optional<StoredValue> ReadValue(sqlite3_stmt* statement, int kindColumn, int valueColumn) {
    const sqlite3_int64 kind = sqlite3_column_int64(statement, kindColumn);
    const int storage = sqlite3_column_type(statement, valueColumn);
    switch (kind) {
        case static_cast<int>(ValueKind::Int): {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(statement, valueColumn);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return StoredValue{static_cast<std::int32_t>(v)};
        }
        case static_cast<int>(ValueKind::Float):
            // SQLite keeps a NaN as NULL; it comes back as the NaN it was.
            if (storage == SQLITE_NULL) return StoredValue{std::numeric_limits<float>::quiet_NaN()};
            if (storage != SQLITE_FLOAT) return std::nullopt;
            return StoredValue{static_cast<float>(sqlite3_column_double(statement, valueColumn))};
        case static_cast<int>(ValueKind::String):
            if (storage != SQLITE_TEXT) return std::nullopt;
            return StoredValue{ColumnText(statement, valueColumn)};
        default:
            return std::nullopt;
    }
}

[[nodiscard]] bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

[[nodiscard]] Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

struct OpenProblem {
    std::string message;
    // The file itself is bad (not a store, damaged, not ours), so a fresh one may take its place.
    // A file we may not write or read, a busy store or a failing disk is not the file's fault and
    // never costs the data.
    bool fileIsBad = false;
    // The file could not be opened for writing: it may still be read.
    bool noAccess = false;
};

// Opening gives up on a store another process keeps locked after this long in all.
constexpr auto kOpenPatience = std::chrono::milliseconds(900);
// A later write waits this long for a lock before it fails (and is logged).
constexpr int kWritePatienceMs = 500;

int WaitUntilDeadline(void* deadline, int) {
    using clock = std::chrono::steady_clock;
    if (clock::now() >= *static_cast<clock::time_point*>(deadline)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}

}  // namespace

struct KeyValueStore::Impl {
    std::filesystem::path path;
    StorageLog log;
    Database db;
    Statement select;
    Statement upsert;
    Statement erase;
    Statement all;
    std::chrono::steady_clock::time_point openDeadline;

    void Log(const std::string& line) const {
        if (log) log(line);
    }
    [[nodiscard]] std::string Where() const {
        return path.empty() ? std::string("(memory store)") : path.string();
    }
    [[nodiscard]] std::string LastError() const { return db ? sqlite3_errmsg(db.get()) : "out of memory"; }
    // Opens the store file and checks it is one; no problem on success.
    [[nodiscard]] std::optional<OpenProblem> TryOpen(const std::string& location, bool readOnly = false);
    // Copies every entry of the database open now into a fresh in-memory one, which replaces it.
    [[nodiscard]] bool MoveToMemory();
    [[nodiscard]] OpenProblem Problem() const;
    void Close();
};

OpenProblem KeyValueStore::Impl::Problem() const {
    const int code = db ? sqlite3_extended_errcode(db.get()) & 0xff : SQLITE_NOMEM;
    switch (code) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // an "entries" table with other columns: someone else's database
            return {LastError(), true, false};
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return {LastError(), false, true};
        default:
            return {LastError(), false, false};
    }
}

std::optional<OpenProblem> KeyValueStore::Impl::TryOpen(const std::string& location, bool readOnly) {
    sqlite3* raw = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(location.c_str(), &raw, flags, nullptr);
    db.reset(raw);  // sqlite hands back a handle even on failure; it must be closed
    if (rc != SQLITE_OK) return Problem();
    sqlite3* handle = db.get();
    sqlite3_extended_result_codes(handle, 1);
    // Another copy of the game may hold the file for a moment, but start-up does not wait long.
    openDeadline = std::chrono::steady_clock::now() + kOpenPatience;
    sqlite3_busy_handler(handle, WaitUntilDeadline, &openDeadline);
    // A rollback journal with full syncs: a write that returned is on the disk.
    if (!readOnly &&
        (!Exec(handle, "PRAGMA journal_mode=DELETE") || !Exec(handle, "PRAGMA synchronous=FULL")))
        return Problem();
    {
        Statement check = Prepare(handle, "PRAGMA quick_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return Problem();
        const std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") return OpenProblem{"integrity check failed: " + verdict, true, false};
    }
    if (!readOnly && sqlite3_db_readonly(handle, "main") == 1)
        return OpenProblem{"the file cannot be written", false, true};
    if (!Exec(handle, kSchema)) return Problem();
    sqlite3_busy_timeout(handle, kWritePatienceMs);
    if (readOnly) return std::nullopt;
    select = Prepare(handle, kSelectSql);
    upsert = Prepare(handle, kUpsertSql);
    erase = Prepare(handle, kDeleteSql);
    all = Prepare(handle, kAllSql);
    if (!select || !upsert || !erase || !all) return Problem();
    return std::nullopt;
}

bool KeyValueStore::Impl::MoveToMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database memory(raw);
    if (!memory) return false;
    sqlite3_backup* backup = sqlite3_backup_init(memory.get(), "main", db.get(), "main");
    if (!backup) return false;
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return false;
    Close();
    db = std::move(memory);
    sqlite3_extended_result_codes(db.get(), 1);
    if (!Exec(db.get(), kSchema)) return false;
    select = Prepare(db.get(), kSelectSql);
    upsert = Prepare(db.get(), kUpsertSql);
    erase = Prepare(db.get(), kDeleteSql);
    all = Prepare(db.get(), kAllSql);
    return select && upsert && erase && all;
}

void KeyValueStore::Impl::Close() {
    select.reset();
    upsert.reset();
    erase.reset();
    all.reset();
    db.reset();
}

ValueKind KindOf(const StoredValue& value) {
    return static_cast<ValueKind>(value.index());
}

std::string_view KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
    }
    return "unknown";
}

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::~KeyValueStore() {
    if (impl_) impl_->Close();
}

Result<std::unique_ptr<KeyValueStore>> KeyValueStore::Open(const std::filesystem::path& path,
                                                           StorageLog log) {
    // A failure names the store's file and what could not be done with it.
    const auto fail = [&path](std::string what) { return Error{path.string(), 0, std::move(what)}; };
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->log = std::move(log);
    const std::string where = path.string();

    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return fail("cannot create the folder of the store: " + ec.message());

    auto problem = impl->TryOpen(where);
    if (!problem) return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
    impl->Close();
    if (problem->noAccess) {
        // A file we may not write is the player's all the same: its values are read when it can
        // be read, and the run keeps its changes in memory; the file stays as it is.
        impl->path.clear();
        const bool read = !impl->TryOpen(where, true) && impl->MoveToMemory();
        if (!read) {
            impl->Close();
            if (auto memory = impl->TryOpen(":memory:"))
                return fail("cannot open the store: " + problem->message);
        }
        impl->Log(where + ": the store cannot be " + (read ? "written" : "read") + " (" + problem->message +
                  "); it is left as it is and this run keeps its settings in memory");
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
    }
    if (!problem->fileIsBad) return fail("cannot open the store: " + problem->message);

    // Keep the bad file for a post-mortem (never over an earlier one) and start again; a leftover
    // journal would otherwise be rolled into the fresh store.
    std::filesystem::path aside = path;
    aside += ".corrupt";
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = path;
        aside += ".corrupt." + std::to_string(n);
    }
    std::filesystem::path journal = path;
    journal += "-journal";
    std::filesystem::rename(path, aside, ec);
    const bool keptAside = !ec;
    std::filesystem::remove(journal, ec);
    impl->Log(where + ": unreadable store (" + problem->message + "); " +
              (keptAside ? "kept aside as " + aside.string() + ", " : std::string()) +
              "starting a fresh one");

    problem = impl->TryOpen(where);
    if (!problem) return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
    impl->Close();
    return fail("cannot create a fresh store: " + problem->message);
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory(StorageLog log) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::move(log);
    const auto problem = impl->TryOpen(":memory:");
    if (problem) {
        impl->Log("(memory store): " + problem->message);
        impl->Close();
        return nullptr;
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

const std::filesystem::path& KeyValueStore::Path() const {
    return impl_->path;
}

std::optional<StoredValue> KeyValueStore::Read(std::string_view key) const {
    sqlite3_stmt* statement = impl_->select.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return ReadValue(statement, 0, 1);
    if (rc != SQLITE_DONE)
        impl_->Log(impl_->Where() + ": cannot read key '" + std::string(key) + "': " + impl_->LastError());
    return std::nullopt;
}

bool KeyValueStore::Write(std::string_view key, const StoredValue& value) {
    sqlite3_stmt* statement = impl_->upsert.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int64(statement, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
        BindText(statement, 3, std::get<std::string>(value));
    }
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    impl_->Log(impl_->Where() + ": cannot store key '" + std::string(key) + "': " + impl_->LastError());
    return false;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

std::optional<ValueKind> KeyValueStore::KindOfKey(std::string_view key) const {
    const auto value = Read(key);
    if (!value) return std::nullopt;
    return KindOf(*value);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto value = Read(key);
    const auto* i = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return i ? *i : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto value = Read(key);
    const auto* f = value ? std::get_if<float>(&*value) : nullptr;
    return f ? *f : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Read(key);
    auto* s = value ? std::get_if<std::string>(&*value) : nullptr;
    return s ? std::move(*s) : std::string(defaultValue);
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, StoredValue{value});
}
bool KeyValueStore::SetFloat(std::string_view key, float value) {
    return Write(key, StoredValue{value});
}
bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, StoredValue{std::string(value)});
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = impl_->erase.get();
    StatementUse use(statement);
    BindText(statement, 1, key);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    impl_->Log(impl_->Where() + ": cannot delete key '" + std::string(key) + "': " + impl_->LastError());
    return false;
}

std::vector<StoredEntry> KeyValueStore::Entries() const {
    std::vector<StoredEntry> entries;
    sqlite3_stmt* statement = impl_->all.get();
    StatementUse use(statement);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (auto value = ReadValue(statement, 1, 2))
            entries.push_back({ColumnText(statement, 0), std::move(*value)});
    }
    if (rc != SQLITE_DONE) impl_->Log(impl_->Where() + ": cannot list the keys: " + impl_->LastError());
    return entries;
}

}  // namespace velmora
