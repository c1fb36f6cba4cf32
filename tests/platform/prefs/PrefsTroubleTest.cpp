// The preferences file in trouble that is not damage: a full disk, I/O errors,
// a read-only file or folder, a second game on the folder, odd things in place
// of the file, and values of other types than the game reads. The player's
// progress is shown, never moved aside, and the next start finds it as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <functional>

#include "FaultyDisk.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Runs sql on the file directly, as another program would have left it.
void rawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from this helper only; the calling test goes on. sqlite3_open creates a
    // missing file, so a caller can build a table from nothing.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // err stays null when the SQL succeeds, and sqlite3_free accepts null.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Works on one prefs file in dir_, which the tests save, put in trouble and reopen. Errors are
// expected here, so TearDown does not check the log; the tests count error lines themselves and
// clear the log where an earlier phase must not be counted.
class PrefsTroubleTest : public ::testing::Test {
public:
    void SetUp() override {
        Log::clear();
        Log::setEcho(false, false);
    }
    void TearDown() override {
        Prefs::install(nullptr);
        Log::setEcho(false, true);
    }
    fs::path file() const { return dir_ / SqlitePrefsStore::kFileName; }
    // The new store is created before install drops the old one, so a test that reopens calls
    // close() first.
    void open() { Prefs::install(SqlitePrefsStore::open(dir_.path())); }
    // Hides the POSIX close inside the tests, which therefore write ::close for file descriptors.
    void close() { Prefs::install(nullptr); }
    // A player's progress, saved and closed.
    void saveProgress() {
        open();
        Prefs::setInt("TotalCoins", 5000);
        Prefs::setFloat("BestDistance", 500.f);
        close();
    }
    // Expects the two values of saveProgress. The get functions do not convert, so a changed type
    // fails here too.
    void expectProgress() {
        EXPECT_EQ(Prefs::getInt("TotalCoins"), 5000);
        EXPECT_EQ(Prefs::getFloat("BestDistance"), 500.f);
    }
    // A file set aside gets a name such as prefs.sqlite.damaged-1, so the word in any file name of
    // the folder gives it away.
    bool nothingMovedAside() const {
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().filename().string().find("damaged") != std::string::npos) return false;
        return true;
    }
    std::size_t errorsWith(const std::string& fragment) const {
        std::size_t n = 0;
        for (const LogLine& l : Log::lines())
            n += l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos;
        return n;
    }

    test::TempDir dir_;
};

TEST_F(PrefsTroubleTest, AFileThatCannotBeWrittenIsKeptAndItsProgressShown) {
    struct Case {
        const char* what;
        bool folderReadOnly, fileReadOnly, diskFull;
    };
    for (const Case& c : {Case{"a full disk", false, false, true}, Case{"a read-only file", false, true, false},
                          Case{"a read-only folder", true, false, false}}) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so no file or mode is carried over from the one before.
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        saveProgress();
        // Comparing bytes also catches a rewrite that leaves the values as they were.
        const std::string before = test::readFile(file());
        Log::clear();
        {
            // Must exist before open(), because only files opened while its VFS is the default
            // obey the flags. saveProgress has already run on the ordinary one.
            test::FaultyDisk disk;
            std::optional<test::WritesRefused> refused;
            if (c.folderReadOnly || c.fileReadOnly) {
                // The file exists by now, so its mode is changed too. Whichever flag is false
                // gives the folder 0777 or the files 0666, so each case refuses just one of the
                // two.
                refused.emplace(dir_.path(), c.folderReadOnly, c.fileReadOnly);
                // GTEST_SKIP returns from the whole test body, so the cases after this one do not
                // run either.
                if (!refused->effective()) GTEST_SKIP() << "running as root and cannot drop to an unprivileged user";
            }
            // Set after the FaultyDisk constructor, which resets both flags to false.
            test::FaultyDisk::full = c.diskFull;
            open();
            expectProgress();
            // The player plays on: kept in memory, one line in all.
            Prefs::setInt("TotalCoins", 5052);
            Prefs::setInt("TotalCoins", 5060);
            EXPECT_EQ(Prefs::getInt("TotalCoins"), 5060);
            EXPECT_EQ(Log::errorCount(), 1u);
            EXPECT_TRUE(Log::contains(file().string()));
            // Closed while writes are still refused, so closing gets no chance to bring 5060 into
            // the file.
            close();
        }
        EXPECT_TRUE(nothingMovedAside());
        // Compared inside EXPECT_TRUE so that a failure does not print the raw bytes of the file.
        EXPECT_TRUE(test::readFile(file()) == before) << "the file changed";
        Log::clear();
        open();
        expectProgress();
        EXPECT_EQ(Log::errorCount(), 0u);
        close();
    }
}

TEST_F(PrefsTroubleTest, ChangesKeptInMemoryAreWrittenWholeOnceTheDiskTakesThemAgain) {
    test::FaultyDisk disk;
    saveProgress();
    open();
    // Set after open(), so the store starts out able to write and meets the full disk in
    // mid-session.
    test::FaultyDisk::full = true;
    Prefs::setInt("TotalCoins", 5100);
    {
        Prefs::Transaction t;
        Prefs::setInt("TotalCoins", 4100);
        Prefs::setInt("Bike_2", 1);
        EXPECT_TRUE(t.commit()) << "kept in memory, to be written later";
    }
    // Deletes have to be kept as well: if only new values were remembered, the saved 500 would be
    // back after reopening.
    Prefs::deleteKey("BestDistance");
    EXPECT_EQ(Log::errorCount(), 1u);
    test::FaultyDisk::full = false;
    Prefs::setInt("Sound", 0);  // the next change writes everything kept
    EXPECT_TRUE(Log::contains("can be written again"));
    EXPECT_TRUE(static_cast<SqlitePrefsStore&>(Prefs::store()).saved());
    close();
    open();
    // The transaction's 4100 came after 5100, so the last value set is the one written.
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 4100);
    EXPECT_EQ(Prefs::getInt("Bike_2"), 1);
    EXPECT_EQ(Prefs::getInt("Sound", 1), 0);
    EXPECT_FALSE(Prefs::hasKey("BestDistance"));
    EXPECT_EQ(Log::errorCount(), 1u);
}

TEST_F(PrefsTroubleTest, AFileThatCannotBeReadIsKeptAndNeverWrittenThisSession) {
    test::FaultyDisk disk;
    saveProgress();
    const std::string before = test::readFile(file());
    Log::clear();
    test::FaultyDisk::readErrors = true;
    open();
    // The disk works again from here, so the file staying unchanged below is the store's own
    // refusal and not a failed write.
    test::FaultyDisk::readErrors = false;
    EXPECT_EQ(Log::errorCount(), 1u);
    EXPECT_FALSE(Prefs::hasKey("TotalCoins"));
    // On defaults, a write now would replace the real progress: none happens.
    Prefs::setInt("TotalCoins", 1000);
    close();
    EXPECT_TRUE(nothingMovedAside());
    EXPECT_TRUE(test::readFile(file()) == before);
    open();
    expectProgress();
}

TEST_F(PrefsTroubleTest, ASecondGameOnTheFolderShowsTheProgressAndSavesNothing) {
    saveProgress();
    // Stays open across the fork, so the folder is already taken when the child opens it.
    open();  // the first game
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The second game, at once and without waiting.
        ::close(fds[0]);
        // Drops inherited lines, so the count sent back covers the second game alone.
        Log::clear();
        Prefs::install(SqlitePrefsStore::open(dir_.path()));
        // Sent through the pipe as plain ints, because a gtest failure in the child would not
        // reach the parent's results.
        int seen[3] = {Prefs::getInt("TotalCoins"), static_cast<int>(Log::errorCount()),
                       Log::contains("another game") ? 1 : 0};
        Prefs::setInt("TotalCoins", 7777);
        Prefs::install(nullptr);
        // _exit keeps the child from running on into the parent's half of the test, and from
        // running gtest's shutdown and exit handlers.
        _exit(write(fds[1], seen, sizeof seen) == sizeof seen ? 0 : 1);
    }
    ::close(fds[1]);
    int seen[3] = {};
    // Blocks until the child reports, which it does after trying to save 7777 and dropping its
    // store. The parent's write end is closed by now, so a child that dies early ends the read
    // instead of hanging it.
    ASSERT_EQ(read(fds[0], seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(seen[0], 5000);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 1);
    Prefs::setInt("TotalCoins", 5052);  // the first game's credit
    close();
    open();
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 5052);
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(PrefsTroubleTest, OnlyARegularFileIsOpenedAnythingElseIsMovedAside) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // Opening a FIFO for reading can wait for a writer, and /dev/zero never reaches an end, so a
    // store that opened whatever bears the name could hang here.
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        c.make(file());
        Log::clear();
        open();
        EXPECT_EQ(Log::errorCount(), 1u);
        // symlink_status looks at the link itself and does not follow it to the device.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / "prefs.sqlite.damaged-1")));
        Prefs::setInt("TotalCoins", 5);
        close();
        // A link left in place would fail this check even if it led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
        open();
        EXPECT_EQ(Prefs::getInt("TotalCoins"), 5);
        close();
    }
}

TEST_F(PrefsTroubleTest, StoredValuesOfAnotherTypeConvertExactlyOrStayUntilThePlayerActs) {
    // coins and best are what the first reads give: 0, the default passed, where a value is absent
    // or does not convert.
    struct Case {
        const char* what;
        const char* table;  // the prefs table as another program made it
        const char* stored;
        int coins;       // savedInt("TotalCoins", 0)
        float best;      // savedFloat("BestDistance", 0)
        bool typeError;  // one error line names the key
    };
    // The value column has no declared type, so SQLite keeps text, reals and blobs as inserted.
    // The last two cases declare one, and SQLite converts on insert: 5000 becomes the text '5000'
    // in the TEXT column.
    const char* plain = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
    const Case cases[] = {
        {"numeric text", plain, "('TotalCoins', '5000'), ('BestDistance', '500')", 5000, 500.f, false},
        {"whole reals and an int best", plain, "('TotalCoins', 5000.0), ('BestDistance', 500)", 5000, 500.f, false},
        {"a real with a fraction", plain, "('TotalCoins', 5000.5)", 0, 0.f, true},
        {"a blob", plain, "('TotalCoins', x'00ff')", 0, 0.f, true},
        {"NULL", plain, "('TotalCoins', NULL)", 0, 0.f, true},
        {"text that is no number", plain, "('BestDistance', 'far')", 0, 0.f, true},
        {"a TEXT column", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT)",
         "('TotalCoins', 5000), ('BestDistance', 500.5)", 5000, 500.5f, false},
        {"an INTEGER column", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER)",
         "('TotalCoins', '5000'), ('BestDistance', 500.0)", 5000, 500.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        rawSql(file(), std::string(c.table) + "; INSERT INTO prefs VALUES " + c.stored);
        Log::clear();
        open();
        // Unlike getInt, savedInt converts when nothing is lost: '5000' and 5000.0 both give 5000,
        // while 5000.5 gives the default and an error line.
        EXPECT_EQ(Prefs::savedInt("TotalCoins", 0), c.coins);
        EXPECT_EQ(Prefs::savedFloat("BestDistance", 0.f), c.best);
        EXPECT_EQ(Log::errorCount(), c.typeError ? 1u : 0u);
        EXPECT_TRUE(nothingMovedAside());
        // First-use set-up never replaces what is there; a run's credit does.
        const bool stored = Prefs::hasKey("TotalCoins");
        Prefs::setDefaultInt("TotalCoins", 1000);
        Prefs::setDefaultFloat("BestDistance", 0.f);
        close();
        open();
        // A key that was there must still read as before. The 'far' case has no TotalCoins row, so
        // the default fills in 1000 and the credit below makes it 1052.
        const int coins = stored ? c.coins : 1000;
        EXPECT_EQ(Prefs::savedInt("TotalCoins", 0), coins);
        EXPECT_EQ(Prefs::savedFloat("BestDistance", 0.f), c.best);
        Prefs::setInt("TotalCoins", coins + 52);
        close();
        open();
        EXPECT_EQ(Prefs::savedInt("TotalCoins", 0), coins + 52);
        close();
    }
}

TEST_F(PrefsTroubleTest, IntegersBeyondTheIntRangeAreHeldAtItsEndsWithOneLineEach) {
    // 2147483648 is INT_MAX + 1; the other two are the ends of SQLite's 64-bit integer range.
    rawSql(file(),
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
           "INSERT INTO prefs VALUES ('a', 2147483648), ('b', 9223372036854775807), ('c', -9223372036854775808)");
    open();
    EXPECT_EQ(Prefs::getInt("a"), INT_MAX);
    EXPECT_EQ(Prefs::getInt("b"), INT_MAX);
    EXPECT_EQ(Prefs::getInt("c"), INT_MIN);
    EXPECT_EQ(Log::errorCount(), 3u);
    // The line quotes the number in the file, not the INT_MAX handed to the caller.
    EXPECT_EQ(errorsWith("\"b\" holds 9223372036854775807"), 1u);
}

TEST_F(PrefsTroubleTest, ConvertedReadsAreExactAndTheDefaultFormOnlyFillsAbsentKeys) {
    Prefs::install(nullptr);  // the memory store: the same rules
    Prefs::setString("t", "123");
    Prefs::setFloat("f", 16777217.f);  // rounds to 2^24 as a float
    Prefs::setInt("big", 16777217);    // no float holds it
    Prefs::setFloat("third", 1.f / 3.f);
    EXPECT_EQ(Prefs::savedInt("t"), 123);
    EXPECT_EQ(Prefs::savedFloat("t"), 123.f);
    // 16777217 was already rounded to 16777216 when it became a float; that whole number then
    // converts to int exactly.
    EXPECT_EQ(Prefs::savedInt("f"), 16777216);
    // Turning the int 16777217 into a float would round it, so the read is refused and gives -1.
    EXPECT_EQ(Prefs::savedFloat("big", -1.f), -1.f);
    // The text needs enough digits to read back as the same float; 0.333333 would fail the next
    // check.
    Prefs::setString("third as text", Prefs::savedString("third"));
    EXPECT_EQ(Prefs::savedFloat("third as text"), 1.f / 3.f);
    EXPECT_EQ(Prefs::savedString("big"), "16777217");
    EXPECT_EQ(Prefs::savedInt("third", -1), -1);
    // The two refused reads: big as a float and third as an int.
    EXPECT_EQ(Log::errorCount(), 2u);
    // A key counts as present whatever its type, so the text "123" stays.
    Prefs::setDefaultInt("t", 9);
    Prefs::setDefaultInt("absent", 9);
    EXPECT_EQ(Prefs::getString("t"), "123");
    EXPECT_EQ(Prefs::getInt("absent"), 9);
}

}  // namespace
}  // namespace zel
