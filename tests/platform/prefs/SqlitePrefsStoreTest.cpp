// The preferences file when it cannot be used: a damaged file is moved aside
// (never overwritten), one error line is logged, the game starts on defaults and
// saves into a fresh file from then on.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

class SqlitePrefsStoreTest : public ::testing::Test {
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
    fs::path aside(int n) const { return dir_ / ("prefs.sqlite.damaged-" + std::to_string(n)); }
    void reopen() {
        Prefs::install(nullptr);
        Prefs::install(SqlitePrefsStore::open(dir_.path()));
    }
    // A real preferences file of several pages, closed.
    void makeRealFile() {
        reopen();
        for (int i = 0; i < 300; ++i) Prefs::setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        Prefs::setInt("coins", 123);
        Prefs::install(nullptr);
    }
    // After a damaged file was found: one error line naming it, defaults, and
    // a new file that keeps what is saved from now on.
    void expectFreshStartAfterOneError() {
        EXPECT_EQ(Log::errorCount(), 1u);
        EXPECT_TRUE(Log::contains(file().string()));
        EXPECT_TRUE(Log::contains(aside(1).string()));
        EXPECT_FALSE(Prefs::hasKey("coins"));
        Prefs::setInt("coins", 5);
        reopen();
        EXPECT_EQ(Prefs::getInt("coins"), 5);
        EXPECT_EQ(Log::errorCount(), 1u);
    }

    test::TempDir dir_;
};

void overwrite(const fs::path& p, std::size_t offset, const std::string& bytes) {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f << bytes;
}

TEST_F(SqlitePrefsStoreTest, DamagedFileIsMovedAsideUntouched) {
    struct Case {
        const char* what;
        std::function<void(SqlitePrefsStoreTest&)> damage;
    };
    const Case cases[] = {
        {"not a database",
         [](SqlitePrefsStoreTest& t) { test::writeFile(t.file(), "these are not the bytes of a database\n"); }},
        {"a real file cut short",
         [](SqlitePrefsStoreTest& t) {
             t.makeRealFile();
             fs::resize_file(t.file(), 4096 + 700);
         }},
        {"pages overwritten",
         [](SqlitePrefsStoreTest& t) {
             t.makeRealFile();
             overwrite(t.file(), 4096, std::string(3 * 4096, '\x5a'));
         }},
        {"a table of another shape",
         [](SqlitePrefsStoreTest& t) {
             sqlite3* db = nullptr;
             sqlite3_open(t.file().c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('x')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        c.damage(*this);
        const std::string before = test::readFile(file());
        Log::clear();
        Prefs::install(SqlitePrefsStore::open(dir_.path()));
        ASSERT_TRUE(fs::exists(aside(1)));
        // Compared whole but not printed: these are pages of binary.
        EXPECT_TRUE(test::readFile(aside(1)) == before) << "the file moved aside differs from the one found";
        expectFreshStartAfterOneError();
    }
}

TEST_F(SqlitePrefsStoreTest, StaleJournalLeavesWithItsFile) {
    test::writeFile(file(), "garbage");
    test::writeFile(dir_ / "prefs.sqlite-wal", "an old journal");
    Prefs::install(SqlitePrefsStore::open(dir_.path()));
    EXPECT_EQ(test::readFile(aside(1).string() + "-wal"), "an old journal");
    expectFreshStartAfterOneError();
}

TEST_F(SqlitePrefsStoreTest, FolderInPlaceOfTheFileIsMovedAside) {
    fs::create_directories(file() / "inside");
    Prefs::install(SqlitePrefsStore::open(dir_.path()));
    EXPECT_TRUE(fs::is_directory(aside(1) / "inside"));
    expectFreshStartAfterOneError();
}

TEST_F(SqlitePrefsStoreTest, EarlierDamagedFilesAreNeverOverwritten) {
    test::writeFile(aside(1), "the first one");
    test::writeFile(aside(2).string() + "-wal", "a journal of the second");
    test::writeFile(file(), "garbage again");
    Prefs::install(SqlitePrefsStore::open(dir_.path()));
    EXPECT_EQ(test::readFile(aside(1)), "the first one");
    EXPECT_EQ(test::readFile(aside(3)), "garbage again");
    EXPECT_EQ(Log::errorCount(), 1u);
}

TEST_F(SqlitePrefsStoreTest, UnusableFolderRunsOnDefaultsInMemory) {
    // The data folder's path is taken by a plain file: nothing can be saved.
    fs::path blocked = dir_ / "taken";
    test::writeFile(blocked, "mine");
    Prefs::install(SqlitePrefsStore::open(blocked));
    EXPECT_EQ(Log::errorCount(), 1u);
    EXPECT_NE(dynamic_cast<MemoryPrefsStore*>(&Prefs::store()), nullptr);
    Prefs::setInt("coins", 9);
    EXPECT_EQ(Prefs::getInt("coins"), 9);
    EXPECT_EQ(test::readFile(blocked), "mine");
}

TEST_F(SqlitePrefsStoreTest, FileIsMadeWithItsFolderAndKeptInWalMode) {
    fs::path nested = dir_ / "a" / "b";
    Prefs::install(SqlitePrefsStore::open(nested));
    Prefs::setInt("coins", 1);
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite"));
    // While open, the write-ahead journal sits beside the file.
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite-wal"));
    EXPECT_EQ(Log::errorCount(), 0u);
}

}  // namespace
}  // namespace zel
