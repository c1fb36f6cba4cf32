// The SQLite preferences file: opening (the damaged-file rule and every other
// kind of trouble), loading into memory, the write-through statements and the
// changes kept in memory while the file cannot take them.
#include "platform/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <climits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"

namespace zel {

namespace fs = std::filesystem;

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

// SQLite's answers that mean the bytes are not a sound database. Everything
// else (full, I/O, permission, busy, out of memory) says nothing about the file.
bool isDamage(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

const char* kindOf(fs::file_type t) {
    switch (t) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        case fs::file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

}  // namespace

namespace {

constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Opens file with flags; on failure closes it and fills code and message.
sqlite3* openConnection(const std::string& name, int flags, int& code, std::string& message) {
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// file as an SQLite URI that reads the file alone, for a WAL file in a folder
// where no -shm may be made (only used when no -wal is beside it).
std::string immutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            static const char* hex = "0123456789abcdef";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

void loadRow(sqlite3_stmt* stmt, MemoryPrefsStore& into) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key = k ? std::string(k, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))) : std::string();
    switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER: {
            // The game keeps ints; a wider number is held at the nearest end, never wrapped.
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            const sqlite3_int64 kept = v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v;
            if (kept != v)
                Log::error("prefs: \"" + key + "\" holds " + std::to_string(v) +
                           ", beyond a whole number's range; it reads as " + std::to_string(kept));
            into.set(key, static_cast<int>(kept));
            break;
        }
        case SQLITE_FLOAT: into.set(key, static_cast<float>(sqlite3_column_double(stmt, 1))); break;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            into.set(key, std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
            break;
        }
        case SQLITE_BLOB:
            into.set(key, PrefUnreadable{"a blob of " + std::to_string(sqlite3_column_bytes(stmt, 1)) + " bytes"});
            break;
        default: into.set(key, PrefUnreadable{"NULL"}); break;
    }
}

enum class Found { Read, Damaged, Unreadable };

// One read-only look at an existing file: checks it and loads every row it can.
// Nothing here writes, so a file found damaged is moved aside exactly as it was.
Found readWith(sqlite3* db, MemoryPrefsStore& into, std::string& why) {
    auto fail = [&](int code, std::string what) {
        why = what.empty() ? sqlite3_errmsg(db) : std::move(what);
        return isDamage(code) ? Found::Damaged : Found::Unreadable;
    };
    int rc = SQLITE_OK;
    std::string check = queryText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(rc, {});
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);
    std::string tables =
        queryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", rc);
    if (rc != SQLITE_OK) return fail(rc, {});
    if (tables == "0") return Found::Read;
    // The table must take the game's reads and writes: a prefs table of
    // another shape is damage too, found before anything writes.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db, kUpsertSql, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc == SQLITE_ERROR) {
        why = std::string("a prefs table of another shape: ") + sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        return Found::Damaged;
    }
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        loadRow(stmt, into);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_OK) return Found::Read;
    return fail(rc, {});
}

Found readExisting(const fs::path& file, MemoryPrefsStore& into, std::string& why) {
    int code = SQLITE_OK;
    Found found = Found::Unreadable;
    if (sqlite3* db = openConnection(file.string(), SQLITE_OPEN_READONLY, code, why)) {
        found = readWith(db, into, why);
        sqlite3_close_v2(db);
    } else if (isDamage(code)) {
        found = Found::Damaged;
    }
    // A WAL file in a folder this process may not write: with no journal beside
    // it, the file alone holds everything, and immutable reads need no -shm.
    if (found == Found::Unreadable && !present(file.string() + "-wal")) {
        std::string again;
        if (sqlite3* db = openConnection(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, code, again)) {
            MemoryPrefsStore second;
            if (readWith(db, second, again) == Found::Read) {
                into = std::move(second);
                found = Found::Read;
            }
            sqlite3_close_v2(db);
        }
    }
    return found;
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(fs::path file) : file_(std::move(file)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (inTransaction_) rollback();
    disconnect();
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::open(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        Log::error("prefs: cannot make the data folder " + dir.string() +
                   "; starting on defaults, nothing will be saved");
        return std::make_unique<MemoryPrefsStore>();
    }
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(dir / kFileName));
    const fs::path& file = store->file_;
    const std::string name = file.string();
    DataFolderLock::State lockState;
    store->lock_ = DataFolderLock::acquire(dir, lockState);
    const bool hadFile = present(file);
    if (lockState == DataFolderLock::State::TakenByAnotherGame) {
        // The other game writes the file: this one shows what it finds and never writes.
        store->mode_ = Mode::Never;
        std::string why;
        if (hadFile && fs::is_regular_file(file, ec)) readExisting(file, store->cache_, why);
        Log::error("prefs: another game is using the data folder " + dir.string() +
                   "; playing on the progress saved there, nothing this game does will be saved");
        return store;
    }
    // Refused before any open: a FIFO would block it, a device would answer with
    // anything. A link to a regular file is followed as SQLite would.
    std::string damage;
    const fs::file_type type = fs::status(file, ec).type();
    if (hadFile && type != fs::file_type::regular) {
        damage = kindOf(type);
    } else if (hadFile) {
        MemoryPrefsStore loaded;
        switch (readExisting(file, loaded, damage)) {
            case Found::Read: damage.clear(); break;
            case Found::Damaged: break;
            case Found::Unreadable:
                // Not a word of it is known to be wrong: keep it exactly as it is.
                store->mode_ = Mode::Never;
                store->cache_ = std::move(loaded);
                Log::error("prefs: cannot read " + name + " (" + damage +
                           "); it is kept as it is, playing on what could be read, nothing will be saved");
                return store;
        }
        if (damage.empty()) store->cache_ = std::move(loaded);
    }
    std::string what;
    if (!damage.empty()) {
        std::string moveErr;
        fs::path aside = moveDamagedAside(file, moveErr);
        if (aside.empty()) {
            store->mode_ = Mode::Never;
            Log::error("prefs: cannot read " + name + " (" + damage + ") nor move it aside (" + moveErr +
                       "); starting on defaults, nothing will be saved");
            return store;
        }
        what = "prefs: cannot read " + name + " (" + damage + "); moved it aside to " + aside.string() +
               ", starting on defaults";
    }
    std::string why;
    if (store->connect(why)) {
        if (!what.empty()) Log::error(what);
        return store;
    }
    store->mode_ = Mode::Retrying;
    if (!what.empty()) what += ", but a new file cannot be written either (" + why + ")";
    else if (hadFile) what = "prefs: cannot write " + name + " (" + why + "); playing on the progress it holds";
    else what = "prefs: cannot make " + name + " (" + why + "); starting on defaults";
    Log::error(what + ", nothing will be saved until it can be written");
    return store;
}

bool SqlitePrefsStore::connect(std::string& why) {
    int code = SQLITE_OK;
    db_ = openConnection(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, code, why);
    if (!db_) return false;
    // SQLite opens a file it may not write read-only without a word.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file or its folder is read-only";
        disconnect();
        return false;
    }
    std::string journal = queryText(db_, "PRAGMA journal_mode=WAL", code);
    if (code == SQLITE_OK) queryText(db_, "PRAGMA synchronous=FULL", code);
    if (code == SQLITE_OK)
        code =
            sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                         nullptr, nullptr, nullptr);
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {
        {&upsert_, kUpsertSql},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        // IMMEDIATE takes the write lock at once, so a commit cannot fail on a lock upgrade.
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (auto& st : statements)
        if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, st.sql, -1, st.slot, nullptr);
    if (code != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        disconnect();
        return false;
    }
    if (journal != "wal")
        Log::debug("prefs: " + file_.string() + " runs in journal mode " + journal + " (no WAL here)");
    return true;
}

void SqlitePrefsStore::disconnect() {
    for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePrefsStore::step(sqlite3_stmt* stmt, std::string& why) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errmsg(db_);
    return false;
}

bool SqlitePrefsStore::writePending(std::string& why) {
    // One change is one autocommit write; more land in one transaction.
    const bool many = pending_.size() + (pendingClear_ ? 1 : 0) > 1;
    if (many && !step(begin_, why)) return false;
    bool ok = !pendingClear_ || step(deleteAll_, why);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        // Bound without copies: the statement is stepped and reset at once.
        sqlite3_stmt* stmt = it->second ? upsert_ : delete_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const PrefValue* v = it->second ? &*it->second : nullptr) {
            if (const int* i = std::get_if<int>(v)) sqlite3_bind_int64(stmt, 2, *i);
            else if (const float* f = std::get_if<float>(v)) sqlite3_bind_double(stmt, 2, *f);
            else if (const std::string* s = std::get_if<std::string>(v))
                sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            else sqlite3_bind_null(stmt, 2);
        }
        ok = step(stmt, why);
    }
    if (many && ok) ok = step(commit_, why);
    // A failed write may leave the transaction open: end it, the file stays as it was.
    if (!ok && !sqlite3_get_autocommit(db_)) {
        std::string ignored;
        step(rollback_, ignored);
    }
    return ok;
}

bool SqlitePrefsStore::flush() {
    if (saved()) return true;
    if (mode_ == Mode::Never) return false;
    std::string why;
    if ((db_ || connect(why)) && writePending(why)) {
        pending_.clear();
        pendingClear_ = false;
        if (mode_ == Mode::Retrying)
            Log::debug("prefs: " + file_.string() + " can be written again; every change is saved from now on");
        mode_ = Mode::Saving;
        return true;
    }
    // A connection that failed is opened afresh at the next try.
    disconnect();
    if (mode_ == Mode::Saving)
        Log::error("prefs: cannot write " + file_.string() + " (" + why +
                   "); playing on, changes are kept in memory and saved once it can be written");
    mode_ = Mode::Retrying;
    return false;
}

void SqlitePrefsStore::set(std::string_view key, PrefValue value) {
    cache_.set(key, value);
    pending_.insert_or_assign(std::string(key), std::move(value));
    if (!inTransaction_) flush();
}

void SqlitePrefsStore::erase(std::string_view key) {
    cache_.erase(key);
    pending_.insert_or_assign(std::string(key), std::nullopt);
    if (!inTransaction_) flush();
}

void SqlitePrefsStore::eraseAll() {
    cache_.eraseAll();
    pending_.clear();
    pendingClear_ = true;
    if (!inTransaction_) flush();
}

void SqlitePrefsStore::begin() {
    inTransaction_ = true;
    cache_.begin();
    pendingBefore_ = pending_;
    pendingClearBefore_ = pendingClear_;
}

bool SqlitePrefsStore::commit() {
    inTransaction_ = false;
    cache_.commit();
    pendingBefore_.clear();
    flush();
    return true;
}

void SqlitePrefsStore::rollback() {
    if (!inTransaction_) return;
    cache_.rollback();
    pending_ = std::move(pendingBefore_);
    pendingBefore_.clear();
    pendingClear_ = pendingClearBefore_;
    inTransaction_ = false;
}

}  // namespace zel
