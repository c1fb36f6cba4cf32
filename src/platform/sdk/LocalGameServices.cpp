// The local game-services platform and its SQLite store.
#include "platform/sdk/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/device/Overlays.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/sdk/ServiceQueue.h"

namespace zel {

namespace {

// Run on every writable open, so each CREATE must tolerate what already exists. The CHECK keeps
// player to one row, and the index matches the order in which topScores reads a board.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS player(id INTEGER PRIMARY KEY CHECK (id = 1), consented INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, score INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(board, score DESC);"
    "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, progress REAL NOT NULL);";

// One prepared statement, finalised on scope exit; binds in argument order.
class Statement {
public:
    // If preparing fails, st_ stays null; step() and run() then return false, so a query reads as
    // empty and a write as failed.
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
    }
    ~Statement() { sqlite3_finalize(st_); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return st_ != nullptr; }
    Statement& bind(const std::string& s) {
        // SQLite numbers parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes
        // it copy the text, so a temporary string may be bound.
        sqlite3_bind_text(st_, ++arg_, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(std::int64_t v) {
        sqlite3_bind_int64(st_, ++arg_, v);
        return *this;
    }
    Statement& bind(double v) {
        sqlite3_bind_double(st_, ++arg_, v);
        return *this;
    }
    // False both at the end of the rows and on an error, so a reading loop stops on either.
    bool step() { return st_ && sqlite3_step(st_) == SQLITE_ROW; }
    // For statements that return no rows; anything but SQLITE_DONE, such as a busy or full
    // database, counts as failure.
    bool run() { return st_ && sqlite3_step(st_) == SQLITE_DONE; }
    std::int64_t integer(int col) const { return sqlite3_column_int64(st_, col); }
    double real(int col) const { return sqlite3_column_double(st_, col); }
    // Columns count from 0, unlike parameters; a NULL column reads as an empty string.
    std::string text(int col) const {
        const unsigned char* t = sqlite3_column_text(st_, col);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    sqlite3_stmt* st_ = nullptr;
    int arg_ = 0;
};

}  // namespace

// Only real damage moves the file aside (SQLite's corrupt or not-a-database
// answers, a failed quick_check, something that is not a regular file), found
// on a read-only look before anything writes. Any other trouble (a full disk,
// a read-only file or folder, another game holding the folder) keeps the file:
// it is read as it is, one line says so, and what is reported waits in
// `pending`, written whole with the next report that finds the file writable
// (never, while another game holds the folder).
struct LocalGameServices::Store {
    // A report the file has not taken yet.
    struct Write {
        // Decides which of the other fields count: Consent uses none, Score uses id and score,
        // Progress uses id and progress.
        enum Kind { Consent, Score, Progress } kind;
        std::string id;  // the board or the achievement
        std::int64_t score = 0;
        double progress = 0;
    };

    // Null after close(); statements made on a null db simply yield nothing.
    sqlite3* db = nullptr;
    // Held as long as the store lives, so the claim on the folder lasts for the whole session.
    std::shared_ptr<DataFolderLock> lock;
    // Changed to ":memory:" when the constructor gives up on the file, so messages and later opens
    // no longer refer to it.
    std::string path;
    // Kept in order of arrival. The queries of LocalGameServices merge these with what the
    // database holds, so a report is visible before it is saved.
    std::vector<Write> pending;
    bool readOnly = false;    // db is the file opened for reading only
    bool neverWrite = false;  // another game holds the folder
    bool troubled = false;    // the line saying writes wait has been written

    explicit Store(const std::string& file) : path(file) {
        // A memory store has no folder to lock and no file to check.
        if (path == ":memory:") {
            openAt(path);
            return;
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        DataFolderLock::State state;
        lock = DataFolderLock::acquire(fs::path(path).parent_path(), state);
        neverWrite = state == DataFolderLock::State::TakenByAnotherGame;
        // symlink_status does not follow links, so a link to nothing counts as existing;
        // is_regular_file does follow it and fails, and the link is then treated as damage rather
        // than written through.
        const bool exists = fs::exists(fs::symlink_status(path, ec));
        std::string damage;
        if (exists && !fs::is_regular_file(path, ec)) damage = "not a regular file";
        else if (exists) damage = check(path);
        // The normal way out: a healthy or new file in a folder that no other game holds.
        if (damage.empty() && !neverWrite && openAt(path)) return;
        // sqlite3_open_v2 can leave a handle behind even when it fails, and db is about to be
        // opened again.
        close();
        if (!damage.empty()) {
            // Never overwritten: the old file stays beside the new one.
            std::string moveErr;
            fs::path aside = moveDamagedAside(path, moveErr);
            if (aside.empty()) {
                // Said as it is: a fresh store in the damaged one's place would mean writing over it.
                Log::errorOnce("gameservices.damaged:" + path, path + ": damaged game-services store (" + damage +
                                                                   ") that cannot be moved aside (" + moveErr +
                                                                   "); keeping it in memory");
                path = ":memory:";
                openAt(path);
                return;
            }
            Log::errorOnce("gameservices.damaged:" + path, path + ": damaged game-services store (" + damage +
                                                               ") moved aside to " + aside.string() +
                                                               "; starting a fresh one");
            if (openAt(path)) return;
            // A fresh file that cannot be opened goes on to the memory store at the end.
            close();
        } else if (exists && openReadOnly(path)) {
            // readOnly makes writeAll reopen the file before its next attempt; troubled is set as
            // well because the line below already tells of the trouble, so flush does not log it a
            // second time.
            readOnly = troubled = true;
            Log::errorOnce("gameservices.readonly:" + path,
                           path + (neverWrite ? ": another game is using the data folder; showing what it holds, "
                                                "nothing will be saved this session"
                                              : ": the game-services store cannot be written; showing what it "
                                                "holds, reports are kept in memory and written when it can be"));
            return;
        }
        // Reached when a missing file could not be created, a fresh one could not be opened after
        // the move, or the existing file could not even be read.
        Log::errorOnce("gameservices.open:" + path,
                       path + ": cannot open the game-services store; keeping it in memory");
        path = ":memory:";
        openAt(path);
    }
    ~Store() { close(); }

    // Why the file is damaged, on a read-only connection; empty if it is not
    // (or if the trouble is not damage).
    static std::string check(const std::string& path) {
        // A connection of its own, separate from db, so the check can run before db is opened and
        // again from writeAll.
        sqlite3* ro = nullptr;
        std::string why;
        int rc = sqlite3_open_v2(path.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(ro, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            std::string answer = t ? reinterpret_cast<const char*>(t) : "";
            // quick_check answers with the single row "ok" for a sound file; otherwise its first
            // row describes a problem and becomes the reason.
            if (answer != "ok") why = "integrity check: " + answer;
        } else if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) {
            // The low byte of a result is its primary code, so the extended SQLITE_CORRUPT_VTAB,
            // 267, is taken as 11, SQLITE_CORRUPT. Other errors, such as a busy or unreadable
            // file, leave the reason empty.
            why = sqlite3_errstr(rc);
        }
        // The statement goes first: sqlite3_close refuses a connection that still has statements
        // open.
        sqlite3_finalize(st);
        sqlite3_close(ro);
        return why;
    }
    // True only when the database is open, writable and has its tables. After a failure db may
    // still hold a handle, so call close() before trying another open.
    bool openAt(const std::string& at) {
        if (sqlite3_open_v2(at.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return false;
        // SQLite may quietly open a write-protected file for reading only although writing was
        // asked for; without this test that would pass as a success.
        if (sqlite3_db_readonly(db, "main") == 1) return false;
        return sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The file as it is, for reading; writes fail.
    bool openReadOnly(const std::string& at) {
        // Opening alone does not read the file, so a small query proves that its content can be
        // reached.
        if (sqlite3_open_v2(at.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        close();
        // A WAL file in a folder where no -shm may be made: with no -wal beside it, the file holds everything.
        std::error_code ec;
        // An immutable open ignores the -wal file, so with one present the newest commits could be
        // missing from what is shown.
        if (std::filesystem::exists(at + "-wal", ec)) return false;
        std::string uri = "file:" + at + "?immutable=1";
        // In a URI the characters ?, # and % have a meaning of their own, so a path containing one
        // would name a different file; such a path is not tried.
        if (at.find_first_of("?#%") == std::string::npos &&
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        close();
        return false;
    }
    void close() {
        // Closing a null handle does nothing, so close() may be called repeatedly, as the failure
        // paths and the destructor do.
        sqlite3_close(db);
        db = nullptr;
    }

    // Keeps w and writes everything waiting. A report is never lost to a
    // write that fails now: it stays pending (and is read from memory).
    void save(Write w) {
        // Added before the attempt to write, so the report is already readable from memory if the
        // write fails.
        pending.push_back(std::move(w));
        flush();
    }
    // True when nothing is left waiting. The troubled flag turns a run of failures into one error
    // line, and the first success after it into one debug line.
    bool flush() {
        if (pending.empty()) return true;
        // Reports then stay in pending for the whole session and are seen only through the queries
        // that merge them.
        if (neverWrite) return false;
        std::string why;
        if (writeAll(why)) {
            // Only after the whole transaction has committed. A failed one is rolled back
            // entirely, so keeping every entry cannot write a score twice.
            pending.clear();
            if (troubled)
                Log::debug(path + ": the game-services store can be written again; the reports kept are saved");
            troubled = false;
            return true;
        }
        if (!troubled)
            Log::error(path + ": the game-services store cannot be written now (" + why +
                       "); reports are kept in memory and written with the next one");
        troubled = true;
        return false;
    }
    // One transaction of every pending write; on a read-only connection the
    // file is opened for writing first (unless it has meanwhile been damaged).
    bool writeAll(std::string& why) {
        if (readOnly) {
            // The reading connection must go before the same file is opened for writing. The check
            // is repeated because the file may have changed since the store was made.
            close();
            bool writable = check(path).empty() && openAt(path);
            if (!writable) {
                // Back to reading, so queries still see the stored data; readOnly stays true and
                // the next report tries again.
                close();
                openReadOnly(path);
                why = "it is read-only";
                return false;
            }
            readOnly = false;
        }
        // IMMEDIATE takes the write lock at the start, so a database locked by another connection
        // fails here, before any insert.
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const Write& w : pending) {
            // After the first failure the remaining writes are skipped, and the rollback below
            // undoes those already made.
            if (!ok) break;
            // The fixed id 1 makes a repeated consent replace the row instead of adding another.
            if (w.kind == Write::Consent)
                ok = Statement(db, "INSERT OR REPLACE INTO player(id, consented) VALUES (1, 1)").run();
            else if (w.kind == Write::Score)
                ok = Statement(db, "INSERT INTO scores(board, score) VALUES (?, ?)").bind(w.id).bind(w.score).run();
            else
                // Progress never goes back.
                ok = Statement(db,
                               "INSERT INTO achievements(id, progress) VALUES (?, ?) "
                               "ON CONFLICT(id) DO UPDATE SET progress = max(progress, excluded.progress)")
                         .bind(w.id)
                         .bind(w.progress)
                         .run();
        }
        if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            // The message is read before ROLLBACK, because the next call on the connection
            // replaces it.
            why = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return ok;
    }
};

LocalGameServices::LocalGameServices(const GameServicesSettings& settings, ServiceQueue& queue, Overlays& overlays,
                                     std::function<bool()> reachable, std::string databasePath)
    : settings_(settings),
      queue_(queue),
      overlays_(overlays),
      reachable_(std::move(reachable)),
      store_(std::make_unique<Store>(databasePath)) {
    // Calling an empty function would throw, so a missing test counts as being online.
    if (!reachable_) reachable_ = [] { return true; };
}

LocalGameServices::~LocalGameServices() = default;

std::string LocalGameServices::playerName() const {
    // This name also marks the player's own rows in leaderboardLines, so both must use the same
    // fallback.
    return settings_.playerName.empty() ? "Player" : settings_.playerName;
}

// Waiting reports are looked at first, so consent given this session counts even if the file could
// not take it. Without a row in either place the answer is no.
bool LocalGameServices::consentStored() const {
    for (const Store::Write& w : store_->pending)
        if (w.kind == Store::Write::Consent) return true;
    Statement q(store_->db, "SELECT consented FROM player WHERE id = 1");
    return q.step() && q.integer(0) != 0;
}

// Tells whether any report still waits, not whether the data is on disk: a store kept in memory
// also answers true once it has taken them.
bool LocalGameServices::saved() const { return store_->pending.empty(); }

// The result is settled by the caller beforehand; only its delivery waits for the latency.
void LocalGameServices::finish(std::function<void(bool)> done, bool success, double latency) {
    queue_.after(latency, [done = std::move(done), success] {
        if (done) done(success);
    });
}

void LocalGameServices::signIn(SignInMode mode, std::function<void(bool)> done) {
    // The answer depends on the network and consent when it arrives.
    queue_.after(settings_.signInLatency, [this, mode, done = std::move(done)] {
        // Once signed in, every further request succeeds, even offline. Otherwise a silent sign-in
        // also needs consent stored by an earlier success, while an interactive one grants it.
        bool ok = signedIn_ ||
                  (reachable_() && !settings_.signInFails && (mode == SignInMode::Interactive || consentStored()));
        // Only the change to signed in stores consent, and it happens before done runs, so the
        // callback already sees the new state.
        if (ok && !signedIn_) {
            signedIn_ = true;
            store_->save({Store::Write::Consent, {}});
        }
        if (done) done(ok);
    });
}

void LocalGameServices::reportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    // Unlike a sign-in, a report is judged when it is made. Success means it was accepted: a write
    // the file refuses now still reports true and waits in pending.
    bool ok = signedIn_ && !leaderboardId.empty() && !settings_.reportFails;
    if (ok) store_->save({Store::Write::Score, leaderboardId, score});
    finish(std::move(done), ok, settings_.reportLatency);
}

void LocalGameServices::reportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool)> done) {
    // std::clamp would let NaN through and turn infinity into 100, which unlocks, so values that
    // are not finite are refused first.
    bool ok = signedIn_ && !achievementId.empty() && !settings_.reportFails && std::isfinite(percent);
    // Out-of-range values are kept at the nearest end: -5 is stored as 0 and 130 as 100.
    if (ok) store_->save({Store::Write::Progress, achievementId, 0, std::clamp(percent, 0.0, 100.0)});
    finish(std::move(done), ok, settings_.reportLatency);
}

// Takes the best stored scores, adds the waiting ones, sorts again and cuts. With limit 2, stored
// 90, 70, 50 and a waiting 80, the query gives 90, 70 and the result is 90, 80. A negative limit
// means no limit, in SQLite and in the cut below.
std::vector<std::int64_t> LocalGameServices::topScores(const std::string& leaderboardId, int limit) const {
    std::vector<std::int64_t> out;
    Statement q(store_->db, "SELECT score FROM scores WHERE board = ? ORDER BY score DESC LIMIT ?");
    q.bind(leaderboardId).bind(static_cast<std::int64_t>(limit));
    while (q.step()) out.push_back(q.integer(0));
    for (const Store::Write& w : store_->pending)
        if (w.kind == Store::Write::Score && w.id == leaderboardId) out.push_back(w.score);
    std::sort(out.begin(), out.end(), std::greater<>());
    if (limit >= 0 && out.size() > static_cast<std::size_t>(limit)) out.resize(static_cast<std::size_t>(limit));
    return out;
}

// Follows the same rule as the upsert in writeAll, the larger value wins: with 40 stored, a
// waiting 25 leaves 40 and a waiting 60 gives 60.
std::map<std::string, double> LocalGameServices::allProgress() const {
    std::map<std::string, double> out;
    Statement q(store_->db, "SELECT id, progress FROM achievements");
    while (q.step()) out[q.text(0)] = q.real(1);
    for (const Store::Write& w : store_->pending)
        if (w.kind == Store::Write::Progress) {
            auto [it, fresh] = out.emplace(w.id, w.progress);
            if (!fresh) it->second = std::max(it->second, w.progress);
        }
    return out;
}

// No value means nothing was ever reported for this id, which differs from a reported 0.
std::optional<double> LocalGameServices::achievementProgress(const std::string& achievementId) const {
    std::map<std::string, double> all = allProgress();
    auto it = all.find(achievementId);
    if (it == all.end()) return std::nullopt;
    return it->second;
}

// The settings' achievements by title (locked until reported), then any
// other id something reported.
std::vector<std::string> LocalGameServices::achievementLines() const {
    std::map<std::string, double> progress = allProgress();
    auto state = [](double p) {
        char pct[32];
        // Rounded down, because "%.0f" alone would show 99.6 as 100% while the achievement is
        // still locked.
        std::snprintf(pct, sizeof pct, "%.0f%%", std::floor(p));
        return p >= 100.0 ? std::string("unlocked") : std::string(pct);
    };
    std::vector<std::string> lines;
    for (const auto& [id, title] : settings_.achievements) {
        auto it = progress.find(id);
        // An achievement reported at 0 shows "0%"; "locked" is for those with no report at all. An
        // empty title falls back to the id.
        lines.push_back((title.empty() ? id : title) + "  " + (it == progress.end() ? "locked" : state(it->second)));
    }
    for (const auto& [id, p] : progress)
        if (!settings_.achievements.count(id)) lines.push_back(id + "  " + state(p));
    if (lines.empty()) lines.push_back("No achievements yet");
    return lines;
}

// The game's board ranks the player's best among the rivals (the player
// first on a tie); other boards list what was reported to them.
std::vector<std::string> LocalGameServices::leaderboardLines() const {
    // Limits the rows of a board, except that the player's own row on the game's board is always
    // listed.
    constexpr int kRows = 10;
    std::vector<std::string> lines;
    std::vector<std::string> boards;
    Statement q(store_->db, "SELECT DISTINCT board FROM scores ORDER BY board");
    while (q.step()) boards.push_back(q.text(0));
    for (const Store::Write& w : store_->pending)
        if (w.kind == Store::Write::Score) boards.push_back(w.id);
    // Added even without a score, so the rivals are shown before the player has one.
    if (!settings_.leaderboardId.empty()) boards.push_back(settings_.leaderboardId);
    // std::unique drops only neighbouring duplicates, so the names must be sorted first.
    std::sort(boards.begin(), boards.end());
    boards.erase(std::unique(boards.begin(), boards.end()), boards.end());
    for (const std::string& board : boards) {
        const bool ours = board == settings_.leaderboardId;
        std::vector<std::pair<std::int64_t, std::string>> rows;
        if (ours) {
            for (const auto& [name, score] : settings_.rivals) rows.emplace_back(score, name);
            // Only the best score enters the ranking, so the player takes a single place among the
            // rivals.
            if (std::vector<std::int64_t> best = topScores(board, 1); !best.empty())
                rows.emplace_back(best[0], playerName());
        } else {
            for (std::int64_t s : topScores(board, kRows)) rows.emplace_back(s, playerName());
        }
        // A board without rows gets no title line either.
        if (rows.empty()) continue;
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            // Higher scores come first. With the player and a rival both at 500, the rule below
            // puts the player ahead, although that row was added after the rivals.
            if (a.first != b.first) return a.first > b.first;
            return ours && a.second == playerName() && b.second != playerName();
        });
        lines.push_back(ours && !settings_.leaderboardTitle.empty() ? settings_.leaderboardTitle : board);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool player = ours && rows[i].second == playerName();
            // With twelve rivals ahead of the player, places 1 to 10 are listed and then the
            // player's own line as #13.
            if (static_cast<int>(i) >= kRows && !player) continue;
            lines.push_back("#" + std::to_string(i + 1) + "  " + rows[i].second + "  " + std::to_string(rows[i].first) +
                            (player ? "  (you)" : ""));
        }
    }
    if (lines.empty()) lines.push_back("No scores yet");
    return lines;
}

void LocalGameServices::showAchievements() {
    // Without a sign-in no overlay is pushed; the call only leaves a line in the log.
    if (!signedIn_) {
        Log::error("Game services: the achievements screen needs a signed-in player");
        return;
    }
    // The lines are built here, once, from the file and the waiting reports together.
    OverlaySpec spec{OverlayKind::Screen,          "Achievements", playerName(), "", achievementLines(), 0,
                     {{Overlays::kClose, "Close"}}};
    overlays_.push(std::move(spec));
}

void LocalGameServices::showLeaderboard() {
    if (!signedIn_) {
        Log::error("Game services: the leaderboard screen needs a signed-in player");
        return;
    }
    // As with the achievements, the ranking is worked out at this moment, including scores the
    // file has not taken yet.
    OverlaySpec spec{OverlayKind::Screen,          "Leaderboard", playerName(), "", leaderboardLines(), 0,
                     {{Overlays::kClose, "Close"}}};
    overlays_.push(std::move(spec));
}

}  // namespace zel
