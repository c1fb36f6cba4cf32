// The preferences facade over both stores: defaults, reads after writes,
// deletes and transactions. With the SQLite store every check is repeated after
// reopening the file, so what is on disk must match what was read from memory.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"

namespace zel {
namespace {

// Runs each test body twice, once per StoreKind, through the static Prefs facade. SetUp clears the
// log and installs the store for the current parameter, the bodies write through Prefs and read
// back, mostly inside checkTwice, and TearDown drops the store and then requires a log without
// errors. The installed store is process-wide state, so it is swapped between phases rather than
// held by the fixture. A test that provokes an error has to clear the log itself before it ends.
enum class StoreKind { Memory, Sqlite };

class PrefsTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        Log::clear();
        Log::setEcho(false, true);
        open();
    }
    void TearDown() override {
        // The store goes first, so an error logged while it is dropped is still counted by the
        // check below.
        Prefs::install(nullptr);
        EXPECT_EQ(Log::errorCount(), 0u);
    }
    // Called again within a test, the SQLite branch finds the file written earlier, while the
    // memory branch would start with an empty store. That is why checkTwice reopens for Sqlite
    // alone.
    void open() {
        if (GetParam() == StoreKind::Memory) Prefs::install(std::make_unique<MemoryPrefsStore>());
        else Prefs::install(SqlitePrefsStore::open(dir_.path()));
    }
    // Runs check now and, for the file, again on a fresh connection.
    template <class F>
    void checkTwice(F check) {
        {
            SCOPED_TRACE("from memory");
            check();
        }
        if (GetParam() == StoreKind::Sqlite) {
            // open() creates the new store before install replaces the old one, so without this
            // line two stores would be on the same folder at once.
            Prefs::install(nullptr);
            open();
            SCOPED_TRACE("after reopening the file");
            check();
        }
    }

    test::TempDir dir_;
};

TEST_P(PrefsTest, AbsentKeysReadAsTheDefaultGiven) {
    // One key is present, so the defaults below come from a missing key and not from an empty
    // store.
    Prefs::setInt("present", 5);
    EXPECT_FALSE(Prefs::hasKey("absent"));
    EXPECT_EQ(Prefs::getInt("absent"), 0);
    EXPECT_EQ(Prefs::getInt("absent", -3), -3);
    EXPECT_EQ(Prefs::getFloat("absent"), 0.f);
    EXPECT_EQ(Prefs::getFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::getString("absent"), "");
    EXPECT_EQ(Prefs::getString("absent", "none"), "none");
    // A read never creates the key.
    EXPECT_FALSE(Prefs::hasKey("absent"));
}

TEST_P(PrefsTest, ReadsAfterWritesGiveTheLastValueOfItsType) {
    // Quotes, SQL, a newline, UTF-8 and a NUL: bound as parameters, kept byte for byte.
    std::string tricky = "it's \"quoted\"'); DROP TABLE prefs; --\n\xc3\xa9";
    // Appended separately, because a std::string built from a literal stops at the first NUL. The
    // tail shows whether a store cuts the value there.
    tricky += '\0';
    tricky += "tail";
    Prefs::setInt("coins", 10);
    Prefs::setInt("coins", 250);
    Prefs::setInt("min", INT_MIN);
    Prefs::setInt("max", INT_MAX);
    Prefs::setFloat("volume", 0.1f);
    Prefs::setFloat("far", std::numeric_limits<float>::infinity());
    Prefs::setString("name", tricky);
    // The empty string is an ordinary key with a value of its own.
    Prefs::setString("", "empty key");
    Prefs::setString("flip", "text");
    Prefs::setInt("flip", 3);  // a new type replaces the old value
    checkTwice([&] {
        EXPECT_EQ(Prefs::getInt("coins"), 250);
        EXPECT_EQ(Prefs::getInt("min"), INT_MIN);
        EXPECT_EQ(Prefs::getInt("max"), INT_MAX);
        // EXPECT_EQ is exact here: the same float has to come back, with nothing rounded on the
        // way to the file and back.
        EXPECT_EQ(Prefs::getFloat("volume"), 0.1f);
        EXPECT_EQ(Prefs::getFloat("far"), std::numeric_limits<float>::infinity());
        EXPECT_EQ(Prefs::getString("name"), tricky);
        EXPECT_EQ(Prefs::getString(""), "empty key");
        EXPECT_EQ(Prefs::getInt("flip"), 3);
        // Read as another type: the default.
        EXPECT_EQ(Prefs::getString("flip", "d"), "d");
        // No conversion between int and float either: coins holds the int 250, yet the -1 passed
        // in comes back. The mismatch is silent, as TearDown would fail on a logged error.
        EXPECT_EQ(Prefs::getFloat("coins", -1.f), -1.f);
        EXPECT_EQ(Prefs::getInt("volume", -1), -1);
        EXPECT_TRUE(Prefs::hasKey("volume"));
    });
}

TEST_P(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::setInt("a", 1);
    Prefs::setString("b", "two");
    Prefs::setFloat("c", 3.f);
    Prefs::deleteKey("b");
    // Deleting an absent key is no error; TearDown would fail on a logged one.
    Prefs::deleteKey("never there");
    checkTwice([] {
        EXPECT_EQ(Prefs::getInt("a"), 1);
        EXPECT_FALSE(Prefs::hasKey("b"));
        EXPECT_EQ(Prefs::getString("b", "gone"), "gone");
    });
    // With Sqlite this runs on the connection checkTwice reopened, so it must clear rows loaded
    // from the file, not just keys set in this session.
    Prefs::deleteAll();
    checkTwice([] {
        EXPECT_FALSE(Prefs::hasKey("a"));
        EXPECT_FALSE(Prefs::hasKey("c"));
    });
}

TEST_P(PrefsTest, NanIsRefusedAndTheOldValueKept) {
    Prefs::setFloat("speed", 4.f);
    Prefs::setFloat("speed", std::nanf(""));
    EXPECT_EQ(Log::errorCount(), 1u);
    // The expected error has been counted; left in the log it would fail TearDown.
    Log::clear();
    checkTwice([] { EXPECT_EQ(Prefs::getFloat("speed"), 4.f); });
}

TEST_P(PrefsTest, CommittedTransactionLandsWhole) {
    Prefs::setInt("coins", 100);
    {
        Prefs::Transaction t;
        EXPECT_TRUE(Prefs::inTransaction());
        Prefs::setInt("coins", 40);
        Prefs::setInt("item_3", 1);
        // A delete that finds nothing must not spoil the transaction: commit still returns true.
        Prefs::deleteKey("never there");
        // Reads inside the transaction see its own changes.
        EXPECT_EQ(Prefs::getInt("coins"), 40);
        EXPECT_TRUE(t.commit());
    }
    EXPECT_FALSE(Prefs::inTransaction());
    checkTwice([] {
        EXPECT_EQ(Prefs::getInt("coins"), 40);
        EXPECT_EQ(Prefs::getInt("item_3"), 1);
    });
}

TEST_P(PrefsTest, ScopeEndingWithoutCommitRollsEverythingBack) {
    Prefs::setInt("coins", 100);
    Prefs::setString("skin", "red");
    {
        // Never committed, so its destructor rolls back. The three changes cover an overwritten
        // value, a new key and a deleted one.
        Prefs::Transaction t;
        Prefs::setInt("coins", 40);
        Prefs::setInt("item_3", 1);
        Prefs::deleteKey("skin");
    }
    checkTwice([] {
        EXPECT_EQ(Prefs::getInt("coins"), 100);
        EXPECT_FALSE(Prefs::hasKey("item_3"));
        EXPECT_EQ(Prefs::getString("skin"), "red");
    });
    {
        Prefs::Transaction t;
        Prefs::deleteAll();
    }
    checkTwice([] { EXPECT_EQ(Prefs::getInt("coins"), 100); });
    // The store is usable after a rollback.
    Prefs::setInt("coins", 7);
    checkTwice([] { EXPECT_EQ(Prefs::getInt("coins"), 7); });
}

TEST_P(PrefsTest, NestedScopesJoinTheOuterOne) {
    Prefs::setInt("coins", 100);
    {
        Prefs::Transaction outer;
        Prefs::setInt("coins", 90);
        {
            Prefs::Transaction inner;
            Prefs::setInt("item_1", 1);
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(Prefs::inTransaction());  // the inner commit wrote nothing yet
        EXPECT_TRUE(outer.commit());
    }
    checkTwice([] {
        EXPECT_EQ(Prefs::getInt("coins"), 90);
        EXPECT_EQ(Prefs::getInt("item_1"), 1);
    });
    {
        Prefs::Transaction outer;
        Prefs::setInt("coins", 80);
        {
            Prefs::Transaction inner;
            Prefs::setInt("item_2", 1);
        }  // ends uncommitted: the whole transaction is lost
        Prefs::setInt("item_4", 1);
        // The inner scope has already doomed the transaction, so commit returns false. Even
        // item_4, set after that scope ended, is lost, and coins goes back from 80 to 90.
        EXPECT_FALSE(outer.commit());
    }
    checkTwice([] {
        EXPECT_EQ(Prefs::getInt("coins"), 90);
        EXPECT_FALSE(Prefs::hasKey("item_2"));
        EXPECT_FALSE(Prefs::hasKey("item_4"));
    });
}

// The lambda names the variants Memory and Sqlite in the test output, where gtest would otherwise
// use their index.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsTest, ::testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                         [](const auto& p) { return p.param == StoreKind::Memory ? "Memory" : "Sqlite"; });

}  // namespace
}  // namespace zel
