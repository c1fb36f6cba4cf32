// The SQLite preferences file: opening (with the damaged-file rule), loading
// into memory, and the write-through statements.
#include "platform/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/core/Log.h"

namespace zel {

namespace fs = std::filesystem;

struct SqlitePrefsStore::OpenFailure {
    int code = SQLITE_OK;
    std::string message;
};

namespace {

constexpr int kBusyTimeoutMs = 1000;

// The first column of the first row as text (PRAGMA answers); rc gets the result code.
std::string queryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string out;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (const unsigned char* t = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(t);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return out;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames file (and its -wal/-shm companions, which belong to it) to the first
// free name file.damaged-N. Returns the new name, or empty with err set.
fs::path moveAside(const fs::path& file, std::string& err) {
    for (int n = 1; n < 10000; ++n) {
        fs::path target = file.string() + ".damaged-" + std::to_string(n);
        if (present(target) || present(target.string() + "-wal") || present(target.string() + "-shm")) continue;
        std::error_code ec;
        fs::rename(file, target, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            if (ec || !present(file.string() + suffix)) continue;
            fs::rename(file.string() + suffix, target.string() + suffix, ec);
        }
        if (ec) {
            err = ec.message();
            return {};
        }
        return target;
    }
    err = "no free name to move it to";
    return {};
}

bool isBusy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (inTransaction_) rollback();
    for (sqlite3_stmt* s : {upsert_, delete_, deleteAll_, begin_, commit_, rollback_}) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::open(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path file = dir / kFileName;
    if (!fs::is_directory(dir, ec)) {
        Log::error("prefs: cannot make the data folder " + dir.string() + "; starting on defaults, nothing will be saved");
        return std::make_unique<MemoryPrefsStore>();
    }
    OpenFailure why;
    bool hadFile = present(file);
    if (auto store = tryOpen(file, why)) return store;
    const std::string what = file.string() + " (" + why.message + ")";
    if (isBusy(why.code) || !hadFile) {
        Log::error("prefs: cannot open " + what + "; starting on defaults, nothing will be saved");
        return std::make_unique<MemoryPrefsStore>();
    }
    std::string moveErr;
    fs::path aside = moveAside(file, moveErr);
    if (aside.empty()) {
        Log::error("prefs: cannot read " + what + " nor move it aside (" + moveErr +
                   "); starting on defaults, nothing will be saved");
        return std::make_unique<MemoryPrefsStore>();
    }
    OpenFailure again;
    if (auto store = tryOpen(file, again)) {
        Log::error("prefs: cannot read " + what + "; moved it aside to " + aside.string() + ", starting on defaults");
        return store;
    }
    Log::error("prefs: cannot read " + what + "; moved it aside to " + aside.string() + ", but a new file failed too (" +
               again.message + "): starting on defaults, nothing will be saved");
    return std::make_unique<MemoryPrefsStore>();
}

namespace {

// Opens file with flags; on failure closes it and fills code and message.
sqlite3* openConnection(const fs::path& file, int flags, int& code, std::string& message) {
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

void loadRow(sqlite3_stmt* stmt, MemoryPrefsStore& into) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key = k ? std::string(k, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))) : std::string();
    switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER: into.set(key, static_cast<int>(sqlite3_column_int64(stmt, 1))); break;
        case SQLITE_FLOAT: into.set(key, static_cast<float>(sqlite3_column_double(stmt, 1))); break;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            into.set(key, std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
            break;
        }
        default: break;  // nothing the game writes; reads as absent
    }
}

// Every row of the prefs table (none if there is no table yet).
int readRows(sqlite3* db, MemoryPrefsStore& into) {
    int rc = SQLITE_OK;
    std::string tables = queryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", rc);
    if (rc != SQLITE_OK || tables == "0") return rc;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        loadRow(stmt, into);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checks an existing file and reads it, on a read-only connection: a file that
// turns out to be damaged must be moved aside exactly as it was found.
bool readExisting(const fs::path& file, MemoryPrefsStore& into, int& code, std::string& message) {
    sqlite3* db = openConnection(file, SQLITE_OPEN_READONLY, code, message);
    if (!db) return false;
    std::string check = queryText(db, "PRAGMA quick_check", code);
    if (code == SQLITE_OK && check != "ok") {
        code = SQLITE_CORRUPT;
        message = "integrity check: " + check;
    } else if (code == SQLITE_OK) {
        code = readRows(db, into);
    }
    if (code != SQLITE_OK && message.empty()) message = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return code == SQLITE_OK;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::tryOpen(const fs::path& file, OpenFailure& why) {
    MemoryPrefsStore loaded;
    if (present(file) && !readExisting(file, loaded, why.code, why.message)) return nullptr;
    sqlite3* db = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why.code, why.message);
    if (!db) return nullptr;
    // From here the store owns the connection and closes it if a step fails.
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(db, file));
    std::string journal = queryText(db, "PRAGMA journal_mode=WAL", why.code);
    if (why.code == SQLITE_OK) queryText(db, "PRAGMA synchronous=FULL", why.code);
    if (why.code == SQLITE_OK)
        why.code = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                                nullptr, nullptr, nullptr);
    if (why.code == SQLITE_OK && !store->prepare(why.message)) why.code = SQLITE_ERROR;
    if (why.code != SQLITE_OK) {
        if (why.message.empty()) why.message = sqlite3_errmsg(db);
        return nullptr;
    }
    if (journal != "wal") Log::debug("prefs: " + file.string() + " runs in journal mode " + journal + " (no WAL here)");
    store->cache_ = std::move(loaded);
    return store;
}

bool SqlitePrefsStore::prepare(std::string& err) {
    struct { sqlite3_stmt** slot; const char* sql; } statements[] = {
        {&upsert_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        // IMMEDIATE takes the write lock at once, so a commit cannot fail on a lock upgrade.
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (auto& s : statements) {
        if (sqlite3_prepare_v2(db_, s.sql, -1, s.slot, nullptr) != SQLITE_OK) {
            err = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool SqlitePrefsStore::write(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::errorOnce("prefs-write", "prefs: cannot write " + file_.string() + " (" + sqlite3_errmsg(db_) +
                                      "); changes of this session may be lost");
    // Some errors end the open transaction; nothing more of it may reach the file.
    if (inTransaction_ && sqlite3_get_autocommit(db_)) txBroken_ = true;
    return false;
}

void SqlitePrefsStore::set(std::string_view key, PrefValue value) {
    if (writesAllowed()) {
        // Bound without copies: the statement is stepped and reset before this returns.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int64(upsert_, 2, *i);
        else if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(upsert_, 2, *f);
        else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        write(upsert_);
    }
    cache_.set(key, std::move(value));
}

void SqlitePrefsStore::erase(std::string_view key) {
    if (writesAllowed()) {
        sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        write(delete_);
    }
    cache_.erase(key);
}

void SqlitePrefsStore::eraseAll() {
    if (writesAllowed()) write(deleteAll_);
    cache_.eraseAll();
}

void SqlitePrefsStore::begin() {
    inTransaction_ = true;
    txBroken_ = false;
    cache_.begin();
    if (!write(begin_)) txBroken_ = true;
}

bool SqlitePrefsStore::commit() {
    bool ok = !txBroken_ && write(commit_);
    if (!ok) {
        // A failed COMMIT may leave the transaction open: end it, keep the file as it was.
        if (!sqlite3_get_autocommit(db_)) write(rollback_);
        cache_.rollback();
    } else {
        cache_.commit();
    }
    inTransaction_ = false;
    txBroken_ = false;
    return ok;
}

void SqlitePrefsStore::rollback() {
    if (!sqlite3_get_autocommit(db_)) write(rollback_);
    cache_.rollback();
    inTransaction_ = false;
    txBroken_ = false;
}

}  // namespace zel
