// An unlock under SIGKILL, in the real menu scene on the real preferences
// file: a child opens the desert's unlock pop-up and answers YES on a store
// that kills the process the moment the unlock key, or the lowered balance,
// is handed to it. Each key is written inside the unlock's transaction, so
// the next start finds the location locked and the coins all there: nothing
// paid without the unlock, no unlock without the pay.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "menus/SavedKeys.h"
#include "menus/TotalCoins.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using zel::Prefs;

constexpr int kBalance = 10000;

// The game's store, which kills the process right after `key` has been handed to it.
class KilledAt final : public zel::PrefsStore {
public:
    KilledAt(std::unique_ptr<zel::PrefsStore> inner, std::string key)
        : inner_(std::move(inner)), key_(std::move(key)) {}
    const zel::PrefValue* find(std::string_view key) const override { return inner_->find(key); }
    void set(std::string_view key, zel::PrefValue value) override {
        inner_->set(key, std::move(value));
        if (key == key_) raise(SIGKILL);
    }
    void erase(std::string_view key) override { inner_->erase(key); }
    void eraseAll() override { inner_->eraseAll(); }
    void begin() override { inner_->begin(); }
    bool commit() override { return inner_->commit(); }
    void rollback() override { inner_->rollback(); }

private:
    std::unique_ptr<zel::PrefsStore> inner_;
    std::string key_;
};

void clickAt(zel::test::TestWorld& world, const char* path) {
    double x = 0, y = 0;
    zel::GameObject* b = world.find(path);
    if (!b || !zel::screenPointOf(world.world(), *b, x, y)) _exit(4);
    zel::ScriptedInput& in = *zel::Input::of(world.world()).scripted();
    in.pointerDown(x, y);
    world.frame();
    in.pointerUp(x, y);
    world.frame();
}

class levelSelectionKillTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(levelSelectionKillTest, AKillInsideTheUnlockLeavesItLockedAndTheCoinsThere) {
    zel::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Prefs::install(zel::SqlitePrefsStore::open(dir.path()));
        SavedKeys::InnitialCoins.set(0);
        SavedKeys::TotalCoins.set(kBalance);
        zel::test::TestWorld world;
        if (!world.loadScene("MainMenu")) _exit(2);
        world.frames(2);
        clickAt(world, "/UI/Garage/play");
        clickAt(world, "/UI/LocationMenu/LockedDesertCity/BUY_DesertCity");
        Prefs::install(std::make_unique<KilledAt>(zel::SqlitePrefsStore::open(dir.path()), std::string(GetParam())));
        clickAt(world, "/UI/BuyDesertCity/YES");
        _exit(0);  // the unlock never handed the key over
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
    Prefs::install(zel::SqlitePrefsStore::open(dir.path()));
    EXPECT_EQ(Prefs::getInt("DesertUnlocked", -1), 0);
    EXPECT_EQ(Prefs::getInt("TotalCoins", -1), kBalance);
    Prefs::install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(AtEitherKey, levelSelectionKillTest,
                         ::testing::Values(SavedKeys::DesertUnlocked.name, SavedKeys::TotalCoins.name));

}  // namespace
