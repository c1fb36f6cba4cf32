// The ad manager and the interstitial placement against the local ads
// backend: the reward's amount held within the int range, the remote
// frequency's range, a reward that lands during a scene load, no ad manager
// at all, and an interstitial lost without its close, which must never keep
// the ad routine waiting behind its cover.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "menus/TotalCoins.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/Overlays.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Services.h"
#include "services/AdsManager.h"
#include "services/GameAnalytics.h"
#include "services/RemoteAdSettings.h"
#include "services/RewardedPlacement.h"
#include "services/ShowInterstitialScript1.h"
#include "support/TestWorld.h"

namespace {

using zel::Device;
using zel::Log;
using zel::Prefs;

constexpr const char* kManagerScene = R"({"objects": [
    {"name": "AdsManager", "behaviours": [{"class": "AdsManager"}]}
]})";
// The menu scene's parts the ad routine uses: the controller and its cover.
constexpr const char* kMenuScene = R"({"objects": [
    {"name": "BlankLoading", "active": false},
    {"name": "Menu", "behaviours": [{"class": "MainController", "blankLoading": "/BlankLoading"}]},
    {"name": "AdPlacement", "behaviours": [{"class": "ShowInterstitialScript1"}, {"class": "ShowRewardedVideoScript1"}]}
]})";
constexpr const char* kWalletScene = R"({"objects": [
    {"name": "Wallet", "behaviours": [{"class": "TotalCoins"}]}
]})";
constexpr const char* kEmptyScene = R"({"objects": [{"name": "Nothing"}]})";

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::install(std::make_unique<zel::MemoryPrefsStore>());
        Device::reset();
        AdsManager::adShowned = false;
        ShowInterstitialScript1::gameOver = false;
        ShowInterstitialScript1::adFailIncrement = 0;
        RemoteAdSettings::adsFailCounter = 1;
        RemoteAdSettings::isAds_FailEnabled = true;
        GameAnalytics::isChecked = false;
    }
    void TearDown() override {
        Prefs::install(nullptr);
        Device::reset();
        AdsManager::adShowned = false;
        ShowInterstitialScript1::gameOver = false;
    }

    zel::Overlays& overlays() { return zel::Overlays::of(w.world()); }
    bool coverUp() { return w.find("/BlankLoading")->activeInHierarchy(); }

    // The manager from the splash, with an interstitial loaded.
    AdsManager& managerWithInterstitial() {
        EXPECT_TRUE(w.loadText(kManagerScene)) << w.lastError();
        w.frame();
        ShowInterstitialScript1::LoadInterstitialButtonClicked();
        w.advance(1.2);
        AdsManager* ads = AdsManager::Instance.get();
        EXPECT_NE(ads, nullptr);
        EXPECT_TRUE(ads->INT_LevelWin.IsInitLoaded());
        return *ads;
    }

    // A run ended; the menu scene's routine shows the interstitial, and the
    // ad then goes off the screen without any of its events (a lost close).
    void loseAnInterstitialBehindTheMenuCover() {
        managerWithInterstitial();
        ShowInterstitialScript1::gameOver = true;
        ASSERT_TRUE(w.loadText(kMenuScene)) << w.lastError();
        w.frame();
        ASSERT_NE(overlays().top(), nullptr);
        EXPECT_EQ(overlays().top()->title, "Advertisement");
        EXPECT_TRUE(AdsManager::adShowned);
        EXPECT_TRUE(coverUp());
        ASSERT_TRUE(overlays().dismiss(overlays().top()->id));
        w.frame();
    }

    zel::test::TestWorld w;
};

TEST_F(AdsManagerTest, TheRewardAmountBecomesCoinsWithinZeroToTheIntMaximum) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double amount;
        std::optional<std::int32_t> coins;
        std::size_t errors;
    } cases[] = {
        {25.9, 25, 0},
        {0, 0, 0},
        {2147483647.9, AdsManager::kMaxReward, 0},
        {-1, std::nullopt, 1},
        {-0.5, std::nullopt, 1},
        {nan, std::nullopt, 1},
        {1e300, AdsManager::kMaxReward, 1},
        {inf, AdsManager::kMaxReward, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount));
        Log::clear();
        EXPECT_EQ(AdsManager::rewardCoins(c.amount), c.coins);
        EXPECT_EQ(Log::errorCount(), c.errors);
    }
}

TEST_F(AdsManagerTest, ARemoteCounterThatIsNoIntKeepsTheDefault) {
    struct Case {
        double remote;
        std::optional<std::int32_t> counter;
    } cases[] = {
        {2.9, 2},
        {1, 1},
        {0, 0},    // every ending
        {-3, -3},  // every ending too
        {2147483647.5, 2147483647},
        {2147483648.0, std::nullopt},
        {-2147483649.0, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.remote));
        Log::clear();
        EXPECT_EQ(GameAnalytics::counterFromRemote(c.remote), c.counter);
        EXPECT_EQ(Log::errorCount(), c.counter ? 0u : 1u);
    }
}

// The manager outlives the load: the credit 0.1 s after the reward event
// reaches the store though the wallet that was on screen has gone.
TEST_F(AdsManagerTest, ARewardLandingDuringASceneLoadStillReachesTheStore) {
    ASSERT_TRUE(w.loadText(kManagerScene)) << w.lastError();
    w.frame();
    ASSERT_TRUE(w.loadText(kWalletScene)) << w.lastError();
    w.advance(1.2);
    AdsManager* ads = AdsManager::Instance.get();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->isVideoAdAvailable());
    ASSERT_EQ(Prefs::getInt("TotalCoins"), 1000);
    const auto* sv = zel::Services::find(w.world());
    ASSERT_NE(sv, nullptr);
    const int amount = static_cast<int>(sv->settings().ads.rewardedAmount);
    ASSERT_GT(amount, 0);

    ads->ShowRewardedAd();
    w.advance(sv->settings().ads.rewardedSeconds + 0.2);  // the countdown runs out: the reward is earned
    ASSERT_TRUE(overlays().press(zel::Overlays::kClose));
    w.frame();  // opening, reward and close arrive
    ASSERT_TRUE(w.loadText(kEmptyScene)) << w.lastError();
    EXPECT_EQ(TotalCoins::staticInstance.get(), nullptr);
    w.advance(0.2);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 1000 + amount);
    EXPECT_EQ(Prefs::getInt("AD_FREQUENCY"), 1);
    ASSERT_EQ(Device::popups().size(), 1u);
    EXPECT_EQ(Device::popups()[0].title, "Ad Reward");
    EXPECT_EQ(Device::popups()[0].text, "You Got +" + std::to_string(amount) + " Coins Reward!");
}

// No manager in the game: nothing is asked, the cover goes up and down in the
// same frame, the run ending is consumed, and the rewarded request (online)
// does nothing.
TEST_F(AdsManagerTest, WithoutAnAdManagerEveryRequestIsNoService) {
    ASSERT_EQ(AdsManager::Instance.get(), nullptr);
    ShowInterstitialScript1::gameOver = true;
    ASSERT_TRUE(w.loadText(kMenuScene)) << w.lastError();
    w.frame();
    EXPECT_FALSE(coverUp());
    EXPECT_FALSE(ShowInterstitialScript1::gameOver);
    EXPECT_EQ(ShowInterstitialScript1::adFailIncrement, 0);
    EXPECT_EQ(Prefs::getInt("ShowAdFrequency"), 0);
    ShowInterstitialScript1::LoadInterstitialButtonClicked();
    ShowInterstitialScript1::ShowInterstitialButtonClicked();
    ASSERT_NE(ShowRewardedVideoScript1::Instance.get(), nullptr);
    ShowRewardedVideoScript1::Instance->ShowRewardedVideoButtonClicked();
    w.frames(2);
    EXPECT_EQ(overlays().top(), nullptr);
    EXPECT_FALSE(AdsManager::adShowned);
}

// The menu scene loads no interstitial: only the routine's own bound ends the
// wait, with one error line, and the menu comes back.
TEST_F(AdsManagerTest, AnInterstitialThatNeverClosesKeepsTheCoverUpOnlyForTheBound) {
    loseAnInterstitialBehindTheMenuCover();
    w.frames(ShowInterstitialScript1::kLostAdFrames - 10);
    EXPECT_TRUE(coverUp());
    EXPECT_TRUE(AdsManager::adShowned);
    Log::clear();
    w.frames(12);
    EXPECT_FALSE(coverUp());
    EXPECT_FALSE(AdsManager::adShowned);
    EXPECT_FALSE(ShowInterstitialScript1::gameOver);
    EXPECT_EQ(Log::errorCount(), 1u);
    EXPECT_TRUE(Log::contains("never reported closing"));
}

// A run start loads a fresh interstitial: destroying the lost one clears the
// flag at once, so the cover comes down on the next frame.
TEST_F(AdsManagerTest, LoadingOverAnInterstitialThatNeverClosedClearsTheFlag) {
    loseAnInterstitialBehindTheMenuCover();
    ShowInterstitialScript1::LoadInterstitialButtonClicked();
    EXPECT_FALSE(AdsManager::adShowned);
    w.frame();
    EXPECT_FALSE(coverUp());
    EXPECT_EQ(Log::errorCount(), 0u);
    // The fresh interstitial loads and shows as the first did.
    w.advance(1.2);
    EXPECT_TRUE(AdsManager::Instance->INT_LevelWin.IsInitLoaded());
}

// Offline the interstitial is never asked for and the flag is never left set.
TEST_F(AdsManagerTest, OfflineNoInterstitialIsAskedForAndTheCountStillRises) {
    managerWithInterstitial();
    Device::setNetworkReachable(false);
    EXPECT_FALSE(AdsManager::Instance->INT_LevelWin.IsInitLoaded());
    ShowInterstitialScript1::gameOver = true;
    ASSERT_TRUE(w.loadText(kMenuScene)) << w.lastError();
    w.frame();
    EXPECT_EQ(overlays().top(), nullptr);
    EXPECT_FALSE(coverUp());
    EXPECT_FALSE(AdsManager::adShowned);
    EXPECT_EQ(ShowInterstitialScript1::adFailIncrement, 1);
    // Asked directly while offline, the unit clears the flag it may find set.
    AdsManager::adShowned = true;
    AdsManager::Instance->INT_LevelWin.ShowInterstitial();
    EXPECT_FALSE(AdsManager::adShowned);
}

}  // namespace
