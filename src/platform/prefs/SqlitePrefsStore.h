// The preferences file of the game: prefs.sqlite in the data folder. WAL with
// synchronous=FULL, values bound as parameters, one autocommit write per change
// (durable before set returns) and reads from an in-memory copy loaded at open.
// A transaction is one SQLite transaction, so several changes land together or
// not at all, even when the process is killed half-way.
//
// Only real damage moves the file aside: SQLite's corrupt or not-a-database
// answers, a failed quick_check, a prefs table of another shape, or something
// that is not a regular file, all found on a read-only look before anything
// writes to it. Any other failure (a full disk, an I/O error, a read-only file
// or folder, another game holding the folder) keeps the file as it is: the
// game plays on what could be read, changes are kept in memory, one line says
// so, and each later change tries to write them again.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zel {

class DataFolderLock;

class SqlitePrefsStore final : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens dir/prefs.sqlite, making the folder and the file as needed. A
    // damaged file is renamed aside (prefs.sqlite.damaged-N, never overwritten:
    // moveDamagedAside) and a fresh one started; any other trouble keeps the
    // file (see above).
    // Each case logs one error line. When the folder itself cannot be made the
    // result is a memory store: the game runs on defaults and nothing is saved.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& dir);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const PrefValue* find(std::string_view key) const override { return cache_.find(key); }
    void set(std::string_view key, PrefValue value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;
    void begin() override;
    // Writes the transaction's changes as one; if the file cannot take them now
    // they stay in memory (and are written whole later). False never: nothing
    // the facade can act on is lost.
    bool commit() override;
    void rollback() override;

    const std::filesystem::path& file() const { return file_; }
    // Every change so far is in the file.
    bool saved() const { return pending_.empty() && !pendingClear_; }

private:
    // Saving: writes go through. Retrying: the file could not be written; each
    // change tries again. Never: this session must not write the file at all
    // (another game holds the folder, or it could not be read whole).
    enum class Mode { Saving, Retrying, Never };

    explicit SqlitePrefsStore(std::filesystem::path file);
    // The read-write connection and its statements; false (closed, why set) on failure.
    bool connect(std::string& why);
    void disconnect();
    // Writes what is pending; false (kept pending, one line) when it cannot.
    bool flush();
    bool writePending(std::string& why);
    bool step(sqlite3_stmt* stmt, std::string& why);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::shared_ptr<DataFolderLock> lock_;
    Mode mode_ = Mode::Saving;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    MemoryPrefsStore cache_;
    // Changes not yet in the file, by key (nullopt: deleted), after a delete of
    // everything when pendingClear_ is set.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool pendingClear_ = false;
    bool inTransaction_ = false;
    // The pending changes as they were when the transaction began.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pendingBefore_;
    bool pendingClearBefore_ = false;
};

}  // namespace zel
