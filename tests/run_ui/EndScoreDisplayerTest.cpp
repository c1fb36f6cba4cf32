// The results panel on the real SeaCity scene: a run crashed into a car, the
// panel opening 2 s later, and what it saves, plays and shows from then on,
// frame by frame against the time since it opened. Also what the sound
// controller played and stopped at a pause, a resume and the crash.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/text/Text3D.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "ride/GamePlayController.h"
#include "run_ui/UIControl.h"
#include "services/SoundController.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

class Results : public ::testing::Test {
protected:
    void TearDown() override { tw->clock().setTimeScale(1); }

    // A fresh installation with a balance; the tutorial goes at once.
    void start(int balance) {
        Prefs::install(nullptr);
        startOnTheInstalledStore(balance);
    }
    void startOnTheInstalledStore(int balance) {
        Prefs::setInt("tiltPlayTimes", 3);
        Prefs::setInt("InnitialCoins", 0);
        Prefs::setInt("TotalCoins", balance);
        ride();
    }
    // A run of SeaCity on whatever is saved, riding straight on for a while.
    void ride(double seconds = 4.0) {
        ASSERT_TRUE(tw.loadScene("SeaCity")) << tw.lastError();
        tw.advance(seconds);
    }
    // A car dropped in front of the bike; returns once the bike has hit it.
    void crash() {
        GameObject* bike = tw.get<GamePlayController>("/GameController")->playerObj.get();
        ASSERT_NE(bike, nullptr);
        Vec3 b = bike->transform().position();
        GameObject* car = tw.find("/Templates/CarRed");
        ASSERT_NE(car, nullptr);
        Vec3 ahead{b.x, 0, b.z + 7};
        Quat r = car->transform().rotation();
        tw->instantiate(*car, &ahead, &r);
        for (int i = 0; i < 600 && !GamePlayController::isGameEnded; ++i) tw.frame();
        ASSERT_TRUE(GamePlayController::isGameEnded);
    }
    // Runs frames until the panel is shown; the frame it opened in is time 0.
    void untilPanelOpens() {
        for (int i = 0; i < 200 && !panel()->activeInHierarchy(); ++i) tw.frame();
        ASSERT_TRUE(panel()->activeInHierarchy());
        opened_ = 0;
    }
    // Runs frames until `seconds` have passed since the panel opened.
    void at(double seconds) {
        while (opened_ < static_cast<int>(seconds * 60 + 0.5)) {
            tw.frame();
            ++opened_;
        }
    }

    // A pointer press on a run-screen button where the UI camera shows it.
    void press(const std::string& path) {
        double x = 0, y = 0;
        GameObject* b = tw.find("/UI/" + path);
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(screenPointOf(tw.world(), *b, x, y)) << path;
        ScriptedInput& in = *Input::of(tw.world()).scripted();
        in.pointerDown(x, y);
        tw.frame();
        in.pointerUp(x, y);
        tw.frame();
    }

    GameObject* panel() { return tw.find("/UI/GameEndMenu"); }
    std::string text(const std::string& row) { return tw.get<Text3D>("/UI/GameEndMenu/" + row)->text; }
    std::string coins() { return text("CoinsRow/CoinsFigure"); }
    std::string distance() { return text("DistanceRow/DistanceFigure"); }
    std::string best() { return text("BestRow/BestFigure"); }
    bool badge() { return tw.find("/UI/GameEndMenu/BestRow/NewSticker")->activeInHierarchy(); }
    bool punching() { return Tweens::of(tw.world()).isRunning(*tw.find("/MainCamera"), TweenKind::Punch); }
    static std::string m(int metres) { return std::to_string(metres) + " m"; }

    test::TestWorld tw;
    int opened_ = 0;
};

TEST_F(Results, CoinsThenDistanceCountUpAndANewBestIsSavedAsThePanelOpens) {
    start(250);
    crash();
    // A longer run's figures, so both counts have steps to show.
    GamePlayController::collectedCoinsCounts = 40;
    GamePlayController::distanceTravelled = 1534;
    const int run = 1534;
    Prefs::setFloat("BestDistance", static_cast<float>(run - 1));
    untilPanelOpens();

    // Before any figure moves: the coins are credited and the new best is saved.
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 290);
    EXPECT_EQ(Prefs::getFloat("BestDistance"), static_cast<float>(run));
    EXPECT_EQ(coins(), "0");
    EXPECT_EQ(distance(), "0");

    at(1.15);  // the coin count waits 1.2 s
    EXPECT_EQ(coins(), "0");
    at(1.7);
    const int mid = std::stoi(coins());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 40);
    EXPECT_EQ(coins().find(' '), std::string::npos) << "the coin figure has no unit";
    EXPECT_EQ(distance(), "0");

    at(2.25);  // coins done, the distance counting
    EXPECT_EQ(coins(), "40");
    ASSERT_NE(distance(), "0");
    EXPECT_LT(std::stoi(distance()), run);
    EXPECT_EQ(distance().substr(distance().size() - 2), " m");
    EXPECT_EQ(best(), "");
    EXPECT_FALSE(badge());
    EXPECT_FALSE(punching());

    at(3.1);
    EXPECT_FALSE(badge());
    EXPECT_EQ(best(), "");
    at(3.3);  // the distance count ended at 3.2 s: the celebration, compared with the old best
    EXPECT_EQ(distance(), m(run));
    EXPECT_EQ(best(), m(run));
    EXPECT_TRUE(badge());
    EXPECT_TRUE(punching());
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 290);  // credited once
    at(4.0);
    EXPECT_FALSE(punching());
    EXPECT_NEAR(tw.find("/UI/GameEndMenu/BestRow/NewSticker")->transform().localScale().x, 3.0, 1e-6);
}

// What the panel does for each saved best: absent (a first run), below, equal and above the run.
TEST_F(Results, OnlyAStrictlyGreaterDistanceIsANewBest) {
    struct Case {
        const char* what;
        bool stored;
        int offset;  // the saved best minus the run's distance
        bool newBest;
    };
    const Case cases[] = {{"first run", false, 0, true},
                          {"below", true, -1, true},
                          {"equal", true, 0, false},
                          {"above", true, 25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(0);
        crash();
        GamePlayController::collectedCoinsCounts = 0;  // no coins: the distance still follows at 2.2 s
        const int run = GamePlayController::distanceTravelled;
        if (c.stored) Prefs::setFloat("BestDistance", static_cast<float>(run + c.offset));
        const int bestAfter = c.newBest ? run : run + c.offset;
        untilPanelOpens();
        EXPECT_EQ(Prefs::getFloat("BestDistance"), static_cast<float>(bestAfter));
        EXPECT_EQ(Prefs::getInt("TotalCoins"), 0);
        at(2.15);
        EXPECT_EQ(coins(), "0");
        EXPECT_EQ(distance(), "0");
        at(2.6);
        EXPECT_NE(distance(), "0");
        at(3.3);
        EXPECT_EQ(distance(), m(run));
        EXPECT_EQ(best(), m(bestAfter));
        EXPECT_EQ(badge(), c.newBest);
        EXPECT_EQ(punching(), c.newBest);
    }
}

// Retry at once: the coins and the new best are already saved, the celebration never comes.
TEST_F(Results, LeavingThePanelAtOnceKeepsTheCoinsAndTheNewBest) {
    start(100);
    crash();
    GamePlayController::collectedCoinsCounts = 7;
    const int run = GamePlayController::distanceTravelled;
    Prefs::setFloat("BestDistance", 5);
    untilPanelOpens();
    at(0.8);  // the panel has slid in: the first moment its buttons can be pressed
    press("GameEndMenu/PlayAgain");
    tw.frames(2);
    ASSERT_EQ(tw->scenes().activeName(), "SeaCity");
    ASSERT_FALSE(GamePlayController::isGameEnded);
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 107);
    EXPECT_EQ(Prefs::getFloat("BestDistance"), static_cast<float>(run));
}

TEST_F(Results, ABalanceNearTheTopIsKeptWithinTheIntRange) {
    start(2147483600);
    crash();
    GamePlayController::collectedCoinsCounts = 100;
    untilPanelOpens();
    EXPECT_EQ(Prefs::getInt("TotalCoins"), 2147483647);
    EXPECT_TRUE(tw.logged("is kept at 2147483647"));
}

// --- sound: what the record shows at a pause, a resume, the crash and the panel ---------

struct Heard {
    std::set<std::string> played, stopped;
};

Heard heardSince(World& world, std::size_t from) {
    Heard h;
    const auto& rec = Audio::of(world).record();
    for (std::size_t i = from; i < rec.size(); ++i) {
        if (rec[i].kind == AudioEventKind::Play) h.played.insert(std::string(rec[i].clip));
        if (rec[i].kind == AudioEventKind::Stop) h.stopped.insert(std::string(rec[i].clip));
    }
    return h;
}

using Clips = std::set<std::string>;

TEST_F(Results, TheSoundsOfAPauseAResumeTheCrashAndTheResults) {
    start(0);
    Audio& audio = Audio::of(tw.world());
    auto mark = [&] { return audio.record().size(); };
    const Clips runSounds{"music_run", "traffic", "engine"};
    for (const std::string& c : runSounds) EXPECT_TRUE(audio.isClipPlaying(c)) << c;

    std::size_t from = mark();
    press("HUD/pauseIngame");
    Heard pause = heardSince(tw.world(), from);
    EXPECT_EQ(pause.played, Clips{"click"});
    for (const std::string& c : runSounds) {
        EXPECT_TRUE(pause.stopped.count(c)) << c;
        EXPECT_FALSE(audio.isClipPlaying(c)) << c;
    }

    from = mark();
    press("PauseMenu/resume");
    tw.frame();
    Heard resume = heardSince(tw.world(), from);
    EXPECT_EQ(resume.played, (Clips{"click", "music_run", "traffic", "engine"}));
    for (const std::string& c : runSounds) EXPECT_TRUE(audio.isClipPlaying(c)) << c;

    from = mark();
    crash();
    tw.frame();
    Heard crashed = heardSince(tw.world(), from);
    EXPECT_EQ(crashed.played, (Clips{"crash", "dead"}));
    EXPECT_TRUE(crashed.stopped.count("engine"));
    EXPECT_FALSE(audio.isClipPlaying("engine"));
    EXPECT_TRUE(audio.isClipPlaying("music_run"));  // the music rides on until the results

    from = mark();
    untilPanelOpens();
    tw.frame();
    Heard results = heardSince(tw.world(), from);
    // The scrape is the crash show's (RideFeel): the bike's copy goes down on its side 0.33 s on.
    EXPECT_EQ(results.played, (Clips{"game_over", "scrape"}));
    EXPECT_TRUE(results.stopped.count("music_run"));
    EXPECT_TRUE(results.stopped.count("traffic"));
    EXPECT_FALSE(audio.isClipPlaying("music_run"));
    EXPECT_FALSE(audio.isClipPlaying("traffic"));
    EXPECT_TRUE(audio.isClipPlaying("game_over"));
}

// --- SIGKILL: the real preferences file after a game killed at the results -----------

struct RunFigures {
    int coins = 0;
    int distance = 0;
};

// A child game plays a run into a car on the real store and tells the parent
// its figures at the moment named, then goes on running frames until it is
// killed. The next start, in the parent, must see the credited balance and the
// run's distance as the best: in the store, on the menu's coin balance and as
// the best of a later, shorter run.
TEST_F(Results, AGameKilledAtTheCreditOrAfterLeavingAtOnceLosesNothing) {
    enum class Kill { AsTheCreditLands, AfterLeavingForTheMenuAtOnce };
    for (Kill when : {Kill::AsTheCreditLands, Kill::AfterLeavingForTheMenuAtOnce}) {
        SCOPED_TRACE(when == Kill::AsTheCreditLands ? "killed as the credit lands" : "killed after leaving at once");
        zel::test::TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Prefs::install(SqlitePrefsStore::open(dir.path()));
            Prefs::setInt("tiltPlayTimes", 3);
            Prefs::setInt("InnitialCoins", 0);
            Prefs::setInt("TotalCoins", 1000);
            Prefs::setFloat("BestDistance", 1);
            ride(8.0);
            crash();
            for (int i = 0; i < 200 && !panel()->activeInHierarchy(); ++i) tw.frame();
            if (!GamePlayController::isGameEnded || !panel()->activeInHierarchy()) _exit(2);
            RunFigures run{GamePlayController::collectedCoinsCounts, GamePlayController::distanceTravelled};
            if (when == Kill::AfterLeavingForTheMenuAtOnce) {
                opened_ = 0;
                at(0.8);
                press("GameEndMenu/mainmenu");
                for (int i = 0; i < 60 && tw->scenes().activeName() != "MainMenu"; ++i) tw.frame();
                if (tw->scenes().activeName() != "MainMenu") _exit(3);
            }
            if (write(fds[1], &run, sizeof run) != static_cast<ssize_t>(sizeof run)) _exit(4);
            for (;;) tw.frame();
        }
        close(fds[1]);
        RunFigures run;
        const bool told = read(fds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(told) << "the child ended before the moment, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GT(run.distance, 1);

        Prefs::install(SqlitePrefsStore::open(dir.path()));
        EXPECT_EQ(Prefs::getInt("TotalCoins"), 1000 + run.coins);
        EXPECT_EQ(Prefs::getFloat("BestDistance"), static_cast<float>(run.distance));
        ASSERT_TRUE(tw.loadScene("MainMenu")) << tw.lastError();
        tw.frames(2);
        EXPECT_EQ(tw.get<Text3D>("/UI/CoinBalance/CoinText")->text, std::to_string(1000 + run.coins));

        ride(2.0);
        crash();
        untilPanelOpens();
        at(3.4);
        EXPECT_LT(GamePlayController::distanceTravelled, run.distance);
        EXPECT_EQ(best(), m(run.distance));
        EXPECT_FALSE(badge());
        Prefs::install(nullptr);
    }
}

}  // namespace
