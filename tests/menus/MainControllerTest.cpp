// The selected-bike record: written on the first start, read back later, and
// refused (then written again) when what is stored is not five entries.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "menus/MainController.h"
#include "menus/PrefsArrayCodec.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "support/TestWorld.h"

namespace {

using zel::Log;
using zel::Prefs;
using Bikes = std::array<std::string, 5>;

// One entry per bike, with "1" at the selected index: kDefault selects bike 0 and kThird bike 2.
const Bikes kDefault = {"1", "0", "0", "0", "0"};
const Bikes kThird = {"0", "0", "1", "0", "0"};

// A store whose transactions never reach the disk: commit fails and rolls back.
class UnwritableStore final : public zel::PrefsStore {
public:
    const zel::PrefValue* find(std::string_view key) const override { return mem_.find(key); }
    // Writes show through find() at once, as in the plain memory store; only commit() behaves
    // differently.
    void set(std::string_view key, zel::PrefValue value) override { mem_.set(key, std::move(value)); }
    void erase(std::string_view key) override { mem_.erase(key); }
    void eraseAll() override { mem_.eraseAll(); }
    void begin() override { mem_.begin(); }
    bool commit() override {
        // Without the rollback the values would stay readable after the failed commit, and the
        // test could not tell a lost write from a saved one.
        mem_.rollback();
        return false;
    }
    void rollback() override { mem_.rollback(); }

private:
    zel::MemoryPrefsStore mem_;
};

// The installed store and selectedBike are both static and outlive a test, so they are reset
// before and after each one.
class MainControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::install(std::make_unique<zel::MemoryPrefsStore>());
        MainController::selectedBike = kDefault;
    }
    void TearDown() override {
        Prefs::install(nullptr);
        MainController::selectedBike = kDefault;
    }
};

TEST_F(MainControllerTest, FirstWakeStoresTheFirstBikeAndMarksIt) {
    zel::test::TestWorld w;
    // Loading a scene that holds just this behaviour runs its wake code; the test never calls
    // SaveData() itself.
    ASSERT_TRUE(w.loadText(R"({"objects": [{"name": "Menu", "behaviours": [{"class": "MainController"}]}]})"))
        << w.lastError();
    // The part after the bar is the five entries run together. The part before it is the same for
    // kDefault and kThird.
    EXPECT_EQ(Prefs::getString("SelectedBike"), "AwEBAQEB|10000");
    EXPECT_EQ(Prefs::getInt("gameData", -1), 1);
    EXPECT_EQ(MainController::selectedBike, kDefault);
    EXPECT_EQ(Log::errorCount(), 0u);
}

// Memory holds kDefault and the store kThird, so finding kThird in memory shows that the record
// was read and not overwritten.
TEST_F(MainControllerTest, LaterStartsReadTheStoredSelection) {
    ASSERT_TRUE(PrefsArrayCodec::SetStringArray("SelectedBike", kThird));
    Prefs::setInt("gameData", 1);
    MainController::SaveData();
    EXPECT_EQ(MainController::selectedBike, kThird);
    EXPECT_EQ(Prefs::getString("SelectedBike"), "AwEBAQEB|00100");
}

// A mark of 0 counts the same as no mark: the valid stored record is not read, and memory wins.
TEST_F(MainControllerTest, AZeroMarkWritesTheSelectionInMemoryOverTheStoredOne) {
    ASSERT_TRUE(PrefsArrayCodec::SetStringArray("SelectedBike", kThird));
    Prefs::setInt("gameData", 0);
    MainController::SaveData();
    EXPECT_EQ(MainController::selectedBike, kDefault);
    EXPECT_EQ(Prefs::getString("SelectedBike"), "AwEBAQEB|10000");
    EXPECT_EQ(Prefs::getInt("gameData"), 1);
}

TEST_F(MainControllerTest, AStoredRecordThatIsNotFiveEntriesIsReplacedByTheSelectionInMemory) {
    // Each case stores something that does not read back as five entries: a well-formed record of
    // the wrong length, no record at all, text that cannot be decoded, or a value of another type.
    const struct {
        const char* what;
        void (*store)();
    } cases[] = {
        {"four entries",
         [] {
             PrefsArrayCodec::SetStringArray("SelectedBike", std::vector<std::string>{"0", "1", "0", "0"});
         }},
        {"six entries",
         [] {
             PrefsArrayCodec::SetStringArray("SelectedBike", std::vector<std::string>{"0", "1", "0", "0", "0", "0"});
         }},
        {"empty array", [] { PrefsArrayCodec::SetStringArray("SelectedBike", std::vector<std::string>{}); }},
        {"absent", [] { Prefs::deleteKey("SelectedBike"); }},
        {"damaged text", [] { Prefs::setString("SelectedBike", "AwEBAQEB|10"); }},
        {"not Base64", [] { Prefs::setString("SelectedBike", "@@@@|10000"); }},
        {"an int", [] { Prefs::setInt("SelectedBike", 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the message checked below can only come from this one.
        Log::clear();
        Log::setEcho(false, false);
        // kThird rather than the default, so the checks tell keeping the selection in memory from
        // falling back to bike 0.
        MainController::selectedBike = kThird;  // what the garage chose earlier in this process
        c.store();
        // The mark must be 1 here. With 0 the record would be overwritten unread and the expected
        // message would not appear.
        Prefs::setInt("gameData", 1);
        MainController::SaveData();
        EXPECT_TRUE(Log::contains("\"SelectedBike\" holds"));
        EXPECT_EQ(MainController::selectedBike, kThird);
        EXPECT_EQ(Prefs::getString("SelectedBike"), "AwEBAQEB|00100");
        EXPECT_EQ(Prefs::getInt("gameData"), 1);
    }
    Log::setEcho(true, true);
}

TEST_F(MainControllerTest, TheMarkIsWrittenOnlyWithTheRecord) {
    Log::setEcho(false, false);
    // The codec refuses the record: nothing is marked.
    MainController::selectedBike[4] = std::string(256, 'x');
    MainController::SaveData();
    // Neither key exists after the refusal. A mark without its record would make the next start
    // try to read something that was never saved.
    EXPECT_FALSE(Prefs::hasKey("SelectedBike"));
    EXPECT_FALSE(Prefs::hasKey("gameData"));

    // The store cannot write: neither lands, and the next start tries again.
    MainController::selectedBike = kDefault;
    // A fresh, empty store: a key found after SaveData() could only have been left by the failed
    // transaction.
    Prefs::install(std::make_unique<UnwritableStore>());
    Log::clear();
    MainController::SaveData();
    EXPECT_FALSE(Prefs::hasKey("SelectedBike"));
    EXPECT_FALSE(Prefs::hasKey("gameData"));
    EXPECT_TRUE(Log::contains("the selected bike could not be saved"));
    // The echo switches belong to Log and not to the fixture, so the test turns them on again
    // itself.
    Log::setEcho(true, true);
}

}  // namespace
