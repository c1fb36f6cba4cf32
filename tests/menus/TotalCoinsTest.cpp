// The coin wallet in a scene: the once-only starting grant, the balance and
// its text, the 32-bit limits, and changes that join a caller's transaction.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "menus/TotalCoins.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/text/Text3D.h"
#include "support/TestWorld.h"

namespace {

using zel::Log;
using zel::Prefs;

constexpr const char* kScene = R"({"objects": [
    {"name": "CoinsText", "behaviours": [{"class": "Text3D", "text": "?"}]},
    {"name": "Wallet", "behaviours": [{"class": "TotalCoins", "coinsTxt": "/CoinsText"}]}
]})";

class TotalCoinsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::install(std::make_unique<zel::MemoryPrefsStore>()); }
    void TearDown() override { Prefs::install(nullptr); }

    // Loads the wallet scene and runs a frame, so the wallet is active.
    TotalCoins& openWallet() {
        EXPECT_TRUE(w.loadText(kScene)) << w.lastError();
        w.frame();
        TotalCoins* wallet = w.get<TotalCoins>("Wallet");
        EXPECT_NE(wallet, nullptr);
        return *wallet;
    }
    std::string shown() const { return w.get<zel::Text3D>("CoinsText")->text; }

    zel::test::TestWorld w;
};

TEST_F(TotalCoinsTest, AFreshInstallationShows1000CoinsOnceTheWalletIsActive) {
    TotalCoins& wallet = openWallet();
    EXPECT_EQ(TotalCoins::staticInstance.get(), &wallet);
    EXPECT_EQ(shown(), "1000");
    EXPECT_EQ(wallet.totalCoins, 1000);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 1000);
    ASSERT_TRUE(Prefs::hasKey("InnitialCoins"));
    EXPECT_EQ(Prefs::getInt("InnitialCoins", -1), 0);
    EXPECT_EQ(Log::errorCount(), 0u);
}

// A balance an older file saved in another type: what converts exactly gets the
// grant added; what cannot be read is kept as saved (one error line), never
// replaced by the grant, and the mark is made so the grant is not tried again.
TEST_F(TotalCoinsTest, TheGrantAddsToAConvertedBalanceAndKeepsAnUnreadableOne) {
    struct Case {
        const char* name;
        void (*save)();
        int shown;
        std::size_t errors;
    };
    const Case cases[] = {
        {"text 250", [] { Prefs::setString("TotalCoins", "250"); }, 1250, 0},
        {"real 250", [] { Prefs::setFloat("TotalCoins", 250.0f); }, 1250, 0},
        {"text lots", [] { Prefs::setString("TotalCoins", "lots"); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::install(std::make_unique<zel::MemoryPrefsStore>());
        Log::clear();
        c.save();
        TotalCoins& wallet = openWallet();
        EXPECT_EQ(wallet.totalCoins, c.shown);
        EXPECT_TRUE(Prefs::hasKey("InnitialCoins"));
        EXPECT_EQ(Log::errorCount(), c.errors);
        if (c.errors) { EXPECT_EQ(Prefs::getString("TotalCoins"), "lots"); }
    }
}

TEST_F(TotalCoinsTest, TheGrantIsMadeOncePerInstallation) {
    openWallet().deductCoins(300);
    // A later wallet (the next scene, the next start) finds the mark.
    TotalCoins& next = openWallet();
    EXPECT_EQ(shown(), "700");
    EXPECT_EQ(next.getCoinCount(), 700);

    // An installation whose mark exists but whose balance was never written.
    Prefs::deleteKey("TotalCoins");
    openWallet();
    EXPECT_EQ(shown(), "0");
}

TEST_F(TotalCoinsTest, ClearCoinsForgetsEverySavedKeyAndTheNextWakeGrantsAgain) {
    TotalCoins& wallet = openWallet();
    Prefs::setInt("Sound", 1);
    Prefs::setFloat("BestDistance", 812.5f);
    wallet.ClearCoins();
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(wallet.totalCoins, 0);
    for (const char* key : {"TotalCoins", "InnitialCoins", "Sound", "BestDistance"})
        EXPECT_FALSE(Prefs::hasKey(key)) << key;
    openWallet();
    EXPECT_EQ(shown(), "1000");
}

TEST_F(TotalCoinsTest, ChangesAreSummedIn64BitsAndKeptWithinTheIntRange) {
    const struct {
        int start;
        bool add;
        int amount;
        int stored;
        const char* text;
        bool clamped;
    } cases[] = {
        {100, true, 50, 150, "150", false},
        {5, true, -10, -5, "-5", false},
        {0, false, 20, -20, "-20", false},  // no check of the balance: callers compare first
        {-20, false, -20, 0, "0", false},
        {INT_MAX - 5, true, 10, INT_MAX, "2147483647", true},
        {INT_MIN + 5, false, 10, INT_MIN, "-2147483648", true},
        {0, false, INT_MIN, INT_MAX, "2147483647", true},  // minus INT_MIN does not wrap
        {-1, false, INT_MAX, INT_MIN, "-2147483648", false},
    };
    TotalCoins& wallet = openWallet();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.add ? " + " : " - ") + std::to_string(c.amount));
        Log::clear();
        Prefs::setInt("TotalCoins", c.start);
        if (c.add) wallet.AddCoins(c.amount);
        else wallet.deductCoins(c.amount);
        EXPECT_EQ(Prefs::getInt("TotalCoins"), c.stored);
        EXPECT_EQ(wallet.totalCoins, c.stored);
        EXPECT_EQ(shown(), c.text);
        EXPECT_EQ(Log::errorCount(), c.clamped ? 1u : 0u);
    }
}

TEST_F(TotalCoinsTest, TheCountReadsTheStoreAndTheCacheOnlyFollowsUpdateCoins) {
    TotalCoins& wallet = openWallet();
    Prefs::setInt("TotalCoins", 1250);  // as the results panel credits a run
    EXPECT_EQ(wallet.getCoinCount(), 1250);
    EXPECT_EQ(wallet.totalCoins, 1000);
    EXPECT_EQ(shown(), "1000");
    wallet.UpdateCoins();
    EXPECT_EQ(wallet.totalCoins, 1250);
    EXPECT_EQ(shown(), "1250");
}

TEST_F(TotalCoinsTest, APurchaseThatDoesNotCommitTakesNoCoins) {
    TotalCoins& wallet = openWallet();
    {
        Prefs::Transaction buy;
        wallet.deductCoins(400);
        Prefs::setInt("isBIKE2Purchased", 1);
    }  // ends without commit
    EXPECT_EQ(wallet.getCoinCount(), 1000);
    EXPECT_FALSE(Prefs::hasKey("isBIKE2Purchased"));
    {
        Prefs::Transaction buy;
        wallet.deductCoins(400);
        Prefs::setInt("isBIKE2Purchased", 1);
        EXPECT_TRUE(buy.commit());
    }
    EXPECT_EQ(wallet.getCoinCount(), 600);
    EXPECT_EQ(Prefs::getInt("isBIKE2Purchased"), 1);
}

// A rewarded ad or a grant may pay in a scene without a wallet; where one is
// live, its text follows at once unless the credit asks for the store only
// (the results' way).
TEST_F(TotalCoinsTest, ACreditLandsInTheStoreWithOrWithoutALiveWallet) {
    TotalCoins& wallet = openWallet();
    EXPECT_TRUE(TotalCoins::credit(-250));
    EXPECT_EQ(shown(), "750");
    EXPECT_EQ(wallet.totalCoins, 750);
    EXPECT_TRUE(TotalCoins::credit(25, TotalCoins::Shown::StoreOnly));
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 775);
    EXPECT_EQ(shown(), "750");

    ASSERT_TRUE(w.loadText(R"({"objects": [{"name": "NoWallet"}]})"));
    ASSERT_FALSE(TotalCoins::staticInstance);
    EXPECT_TRUE(TotalCoins::credit(225));
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 1000);
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(TotalCoinsTest, AWalletWithoutItsTextStillKeepsTheBalance) {
    ASSERT_TRUE(w.loadText(R"({"objects": [{"name": "Wallet", "behaviours": [{"class": "TotalCoins"}]}]})"));
    w.frame();
    TotalCoins* wallet = w.get<TotalCoins>("Wallet");
    ASSERT_NE(wallet, nullptr);
    wallet->AddCoins(1);
    EXPECT_EQ(wallet->totalCoins, 1001);
    EXPECT_TRUE(Log::contains("coinsTxt is not set"));
    EXPECT_EQ(Log::errorCount(), 1u);  // said once
}

}  // namespace
