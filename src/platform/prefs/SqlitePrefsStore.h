// The preferences file of the game: prefs.sqlite in the data folder. WAL with
// synchronous=FULL, values bound as parameters, one autocommit write per change
// (durable before set returns) and reads from an in-memory copy loaded at open.
// A transaction is one SQLite transaction, so several changes land together or
// not at all, even when the process is killed half-way.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zel {

class SqlitePrefsStore final : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens dir/prefs.sqlite, making the folder and the file as needed. A file
    // that is damaged or cannot be opened is renamed aside (prefs.sqlite.damaged-N,
    // never overwritten) and a fresh one is started; each such case logs one
    // error line. When no file can be used at all, the result is a memory store:
    // the game runs on defaults and nothing is saved.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& dir);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const PrefValue* find(std::string_view key) const override { return cache_.find(key); }
    void set(std::string_view key, PrefValue value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;
    void begin() override;
    bool commit() override;
    void rollback() override;

    const std::filesystem::path& file() const { return file_; }

private:
    struct OpenFailure;
    SqlitePrefsStore(sqlite3* db, std::filesystem::path file);
    // The open and every check; on failure the connection is closed and why says what failed.
    static std::unique_ptr<SqlitePrefsStore> tryOpen(const std::filesystem::path& file, OpenFailure& why);
    bool prepare(std::string& err);
    // Steps a write statement and resets it; false (logged once) when it failed.
    bool write(sqlite3_stmt* stmt);
    bool writesAllowed() const { return !txBroken_; }

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    MemoryPrefsStore cache_;
    bool inTransaction_ = false;
    // The open transaction could not begin or was ended by SQLite after an error:
    // later changes stay in memory only and the commit reports failure.
    bool txBroken_ = false;
};

}  // namespace zel
