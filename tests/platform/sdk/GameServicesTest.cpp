// The local game services: sign-in for success, failure and no network,
// reports kept in SQLite across runs, the screens, and a damaged store.
#include <gtest/gtest.h>

#include "../prefs/FaultyDisk.h"
#include "SdkFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/LocalGameServices.h"

using namespace zel;
using namespace zel::test;

namespace {

// Runs LocalGameServices on a store file, gs.db, in the SdkWorld's folder, with make() standing
// for the end of one run of the game and the start of the next. What a test reads right after
// make(), be it scores, progress or the remembered consent, has therefore come back from the file.
// Sign-ins and reports answer through the callbacks of note(), which append to results, so the
// clock must pass signInLatency 0.5 or reportLatency 0.2 before results are compared. The last
// tests spoil the file or have writes refused, then check the log, the scores and the bytes left
// on disk.
struct GameServicesFixture : ::testing::Test {
    SdkWorld sw;
    GameServicesSettings settings;
    std::unique_ptr<LocalGameServices> gs;
    std::vector<std::string> results;

    void SetUp() override {
        settings.leaderboardId = "board-distance";
        settings.leaderboardTitle = "Best Distance";
        settings.playerName = "Rider";
        settings.signInLatency = 0.5;
        settings.reportLatency = 0.2;
        make();
    }
    // A new run of the game on the same data folder.
    void make() {
        // The old object is destroyed before the new one opens gs.db. Assigning alone would build
        // the second while the first still had the file open.
        gs.reset();
        gs = std::make_unique<LocalGameServices>(settings, sw.queue, sw.overlays, sw.reachable, sw.dir.file("gs.db"));
    }
    std::function<void(bool)> note(const std::string& what) {
        // what is copied into the callback because the caller's string is often a temporary, gone
        // long before the answer comes.
        return [this, what](bool ok) { results.push_back(what + (ok ? " ok" : " failed")); };
    }
    void signIn(SignInMode mode) {
        gs->signIn(mode, note(mode == SignInMode::Silent ? "silent" : "interactive"));
        // 0.6 s is past signInLatency, so on return the answer is already in results.
        sw.advance(0.6);
    }
    using Results = std::vector<std::string>;
};

TEST_F(GameServicesFixture, AnInteractiveSignInIsRememberedSoLaterRunsSignInSilently) {
    signIn(SignInMode::Silent);
    EXPECT_FALSE(gs->isSignedIn()) << "no consent yet";
    // Called directly rather than through the helper, which would advance past the answer; here
    // the state is looked at 0.4 s and 0.6 s after the call.
    gs->signIn(SignInMode::Interactive, note("interactive"));
    sw.advance(0.4);
    EXPECT_FALSE(gs->isSignedIn()) << "signed in when the answer arrives, not before";
    sw.advance(0.2);
    EXPECT_TRUE(gs->isSignedIn());
    EXPECT_EQ(gs->playerName(), "Rider");
    make();
    // Consent outlives the run, the signed-in state does not: each run has to sign in again, if
    // only silently.
    EXPECT_FALSE(gs->isSignedIn());
    signIn(SignInMode::Silent);
    EXPECT_TRUE(gs->isSignedIn());
    EXPECT_EQ(results, (Results{"silent failed", "interactive ok", "silent ok"}));
}

TEST_F(GameServicesFixture, SignInFailsWithoutANetworkOrByTheSwitch) {
    gs->signIn(SignInMode::Interactive, note("interactive"));
    sw.advance(0.6);
    make();  // consent stored; every failure below is for another reason
    struct Case {
        const char* name;
        bool online;
        bool fails;
    };
    for (const Case& c : {Case{"no network", false, false}, Case{"sign-in fails", true, true}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        sw.online = c.online;
        settings.signInFails = c.fails;
        // Built again after the switch is set. Each case has one cause: offline with the switch
        // off, then online with the switch on.
        make();
        signIn(SignInMode::Silent);
        signIn(SignInMode::Interactive);
        EXPECT_EQ(results, (Results{"silent failed", "interactive failed"}));
        EXPECT_FALSE(gs->isSignedIn());
    }
}

TEST_F(GameServicesFixture, ReportsNeedASignedInPlayerAndAreKeptAcrossRuns) {
    gs->reportScore(120, "board-distance", note("score"));
    gs->reportProgress("ach-first-ride", 100, note("progress"));
    sw.advance(0.3);
    EXPECT_EQ(results, (Results{"score failed", "progress failed"}));
    // A refused report answers false and also leaves nothing behind to be listed.
    EXPECT_TRUE(gs->topScores("board-distance", 10).empty());

    signIn(SignInMode::Interactive);
    results.clear();
    gs->reportScore(120, "board-distance", note("score"));
    gs->reportScore(480, "board-distance", note("score"));
    gs->reportProgress("ach-ride", 40, note("progress"));
    gs->reportProgress("ach-ride", 25, note("progress"));  // progress never goes back
    // The player is signed in by now, so the empty board id is the reason for this failure.
    gs->reportScore(5, "", note("no board"));
    sw.online = false;  // stored offline too, to be synced later
    gs->reportScore(300, "board-distance", note("offline score"));
    sw.advance(0.3);
    EXPECT_EQ(results,
              (Results{"score ok", "score ok", "progress ok", "progress ok", "no board failed", "offline score ok"}));
    make();
    // 480, 300 and 120 are stored; the limit of 2 keeps the highest two, best first. The 300 was
    // reported offline and survived the restart like the others.
    EXPECT_EQ(gs->topScores("board-distance", 2), (std::vector<std::int64_t>{480, 300}));
    // The later report of 25 was answered ok, yet the 40 stayed.
    EXPECT_EQ(gs->achievementProgress("ach-ride"), 40.0);
    // No value at all tells an achievement never reported from one reported at 0.
    EXPECT_FALSE(gs->achievementProgress("ach-never").has_value());
}

TEST_F(GameServicesFixture, AFailingReportStoresNothing) {
    signIn(SignInMode::Interactive);
    settings.reportFails = true;
    make();
    // Sign-in still works with reportFails set, so the failures below come from the reports and
    // not from a missing player.
    signIn(SignInMode::Silent);
    results.clear();
    gs->reportScore(999, "board-distance", note("score"));
    gs->reportProgress("ach-ride", 100, note("progress"));
    sw.advance(0.3);
    EXPECT_EQ(results, (Results{"score failed", "progress failed"}));
    EXPECT_TRUE(gs->topScores("board-distance", 10).empty());
    EXPECT_FALSE(gs->achievementProgress("ach-ride").has_value());
}

TEST_F(GameServicesFixture, TheScreensAreFullScreenOverlaysOfWhatIsStored) {
    gs->showLeaderboard();
    EXPECT_FALSE(sw.overlays.any());
    EXPECT_TRUE(sw.tw.logged("needs a signed-in player"));

    signIn(SignInMode::Interactive);
    // An empty callback is allowed for a caller that does not need the answer.
    gs->reportScore(250, "board-distance", {});
    gs->reportScore(900, "board-distance", {});
    gs->reportProgress("ach-ride", 100, {});
    gs->reportProgress("ach-coins", 62.5, {});
    // No time has passed since the reports, yet the screens show them: a report is stored when it
    // is made, and only its answer waits for reportLatency.
    gs->showLeaderboard();
    ASSERT_TRUE(sw.overlays.any());
    const Overlay& board = *sw.overlays.top();
    EXPECT_EQ(board.kind, OverlayKind::Screen);
    EXPECT_EQ(board.title, "Leaderboard");
    EXPECT_EQ(board.lines, (std::vector<std::string>{"Best Distance", "#1  Rider  900  (you)"}))
        << "the player's best only";
    EXPECT_FALSE(sw.frame()) << "the World stops behind the platform's screen";
    EXPECT_TRUE(sw.press(Overlays::kClose));

    gs->showAchievements();
    // Without achievements in the settings the stored ids serve as titles. ach-coins comes first
    // although ach-ride was reported before it; 62.5 is shown as 62% and 100 as unlocked.
    EXPECT_EQ(sw.overlays.top()->lines, (std::vector<std::string>{"ach-coins  62%", "ach-ride  unlocked"}));
    EXPECT_TRUE(sw.press(Overlays::kClose));
    EXPECT_TRUE(sw.frame());
}

TEST_F(GameServicesFixture, TheBoardRanksThePlayersBestAmongTheRivalsAndListsTheGamesAchievements) {
    // Bram's 900 equals the best score the player reports below, which sets up the tie.
    settings.rivals = {{"Asha", 5200}, {"Bram", 900}, {"Cleo", 300}};
    settings.achievements = {{"ach-coins", "Take 500 coins"}, {"ach-ride", "Ride 1 000 m"}};
    make();
    signIn(SignInMode::Interactive);
    gs->showLeaderboard();
    EXPECT_EQ(sw.overlays.top()->lines,
              (std::vector<std::string>{"Best Distance", "#1  Asha  5200", "#2  Bram  900", "#3  Cleo  300"}))
        << "the rivals before the player has a score";
    sw.press(Overlays::kClose);
    gs->reportScore(250, "board-distance", {});
    gs->reportScore(900, "board-distance", {});
    gs->reportProgress("ach-ride", 40, {});
    gs->showLeaderboard();
    EXPECT_EQ(sw.overlays.top()->lines,
              (std::vector<std::string>{"Best Distance", "#1  Asha  5200", "#2  Rider  900  (you)", "#3  Bram  900",
                                        "#4  Cleo  300"}))
        << "the best of the player's reports, first on a tie";
    sw.press(Overlays::kClose);
    gs->showAchievements();
    // With achievements in the settings, their titles are listed in the order given there, and one
    // never reported appears as locked instead of being left out.
    EXPECT_EQ(sw.overlays.top()->lines, (std::vector<std::string>{"Take 500 coins  locked", "Ride 1 000 m  40%"}));
    sw.press(Overlays::kClose);
}

// A disk that refuses writes for a while: the reports made meanwhile are kept
// in memory and shown, one line says so, the file stays as it was, and the
// first report after the disk takes writes again saves them all.
TEST_F(GameServicesFixture, ReportsTheFileCannotTakeNowAreKeptAndWrittenLater) {
    FaultyDisk disk;
    signIn(SignInMode::Interactive);
    gs->reportScore(300, "board-distance", {});
    sw.advance(0.3);
    make();
    signIn(SignInMode::Silent);
    // Error counts below start from here. The log is not cleared again in this test, so the last
    // count covers both sessions.
    Log::clear();
    results.clear();
    FaultyDisk::full = true;
    gs->reportScore(700, "board-distance", note("score"));
    gs->reportProgress("ach-ride", 100, note("progress"));
    sw.advance(0.3);
    // ok means the report was accepted, not that it is on disk; saved() tells the two apart.
    EXPECT_EQ(results, (Results{"score ok", "progress ok"}));
    EXPECT_EQ(gs->topScores("board-distance", 2), (std::vector<std::int64_t>{700, 300}));
    EXPECT_EQ(gs->achievementProgress("ach-ride"), 100.0);
    EXPECT_FALSE(gs->saved());
    // Two reports could not be written, but the second adds no line of its own.
    EXPECT_EQ(Log::errorCount(), 1u);
    EXPECT_TRUE(Log::contains("written with the next one"));
    EXPECT_FALSE(std::filesystem::exists(sw.dir.file("gs.db.damaged-1"))) << "a full disk is not damage";

    // Another start while the disk is still full finds the file as it was.
    make();
    // The 700 lived only in the memory of the object make() destroyed, so the file still gives
    // just the 300 stored before the disk filled up.
    EXPECT_EQ(gs->topScores("board-distance", 5), std::vector<std::int64_t>{300});
    signIn(SignInMode::Silent);
    gs->reportScore(650, "board-distance", {});
    FaultyDisk::full = false;
    // This write also carries the 650 kept from the report before it, as the next run shows by
    // listing both.
    gs->reportScore(800, "board-distance", {});
    EXPECT_TRUE(gs->saved());
    EXPECT_TRUE(Log::contains("can be written again"));
    make();
    EXPECT_EQ(gs->topScores("board-distance", 5), (std::vector<std::int64_t>{800, 650, 300}));
    EXPECT_EQ(Log::errorCount(), 2u) << "one line in each session that met the full disk";
}

TEST_F(GameServicesFixture, ADamagedStoreIsMovedAsideLoggedOnceAndAFreshOneStarted) {
    // SetUp opened the store, so it is closed before its file is overwritten.
    gs.reset();
    // Earlier damaged stores, in the names of this rule and of the one before it.
    sw.dir.write("gs.db.damaged", "named by the old rule");
    sw.dir.write("gs.db.damaged-1", "the first one");
    // Number 2 is taken by a journal alone, without its database. It counts as used all the same,
    // so the next damaged store becomes 3; reusing 2 would pair that journal with a file it does
    // not belong to.
    sw.dir.write("gs.db.damaged-2-wal", "a journal of the second");
    // An SQLite database starts with a fixed header text, which a run of x cannot match, so
    // opening it fails as damage.
    const std::string garbage(4096, 'x');
    sw.dir.write("gs.db", garbage);
    sw.dir.write("gs.db-wal", "its journal");
    make();
    EXPECT_EQ(sw.dir.read("gs.db.damaged-3"), garbage) << "the damaged file is kept beside the new one";
    // The journal has to move with its database. Left as gs.db-wal it would lie beside the fresh
    // gs.db under the name SQLite expects for that file's own journal.
    EXPECT_EQ(sw.dir.read("gs.db.damaged-3-wal"), "its journal");
    EXPECT_EQ(sw.dir.read("gs.db.damaged"), "named by the old rule");
    EXPECT_EQ(sw.dir.read("gs.db.damaged-1"), "the first one");
    EXPECT_EQ(sw.dir.read("gs.db.damaged-2-wal"), "a journal of the second");
    EXPECT_TRUE(Log::contains("moved aside to " + sw.dir.file("gs.db.damaged-3")));
    int errors = 0;
    // Only error lines that mention damage are counted; each match adds 1 and other lines add 0.
    for (const auto& l : Log::lines())
        errors += l.level == LogLevel::Error && l.text.find("damaged") != std::string::npos;
    EXPECT_EQ(errors, 1);
    signIn(SignInMode::Interactive);
    gs->reportScore(42, "board-distance", {});
    // One more run proves that the fresh store is a working file and not just memory.
    make();
    EXPECT_EQ(gs->topScores("board-distance", 1), std::vector<std::int64_t>{42});
}

// A damaged store in a folder that refuses the rename: said so (not "moved
// aside"), left exactly as it was, and the session's reports kept in memory.
TEST_F(GameServicesFixture, ADamagedStoreThatCannotBeMovedIsKeptAsItIs) {
    gs.reset();
    const std::string garbage(4096, 'x');
    sw.dir.write("gs.db", garbage);
    Log::clear();
    {
        WritesRefused refused(sw.dir.path(), true, false);
        // Root is not held back by permission bits, so without a real refusal the test would prove
        // nothing and is skipped.
        if (!refused.effective()) GTEST_SKIP() << "running as root and cannot drop to an unprivileged user";
        make();
        EXPECT_EQ(Log::errorCount(), 1u);
        EXPECT_TRUE(Log::contains("that cannot be moved aside")) << "the line says what happened";
        EXPECT_FALSE(Log::contains("moved aside to"));
        signIn(SignInMode::Interactive);
        gs->reportScore(75, "board-distance", {});
        EXPECT_EQ(gs->topScores("board-distance", 1), std::vector<std::int64_t>{75}) << "shown from memory";
        // Closed while writes are still refused, so the comparison after the block also covers
        // whatever closing does to the file.
        gs.reset();
    }
    EXPECT_EQ(sw.dir.read("gs.db"), garbage);
    EXPECT_FALSE(std::filesystem::exists(sw.dir.file("gs.db.damaged-1")));
}

TEST_F(GameServicesFixture, AStoreThatCannotBeWrittenIsKeptAndShown) {
    signIn(SignInMode::Interactive);
    gs->reportScore(480, "board-distance", {});
    sw.advance(0.3);
    gs.reset();
    // Read once the store is closed, when no open connection can change the file any more.
    const std::string before = sw.dir.read("gs.db");
    Log::clear();
    {
        WritesRefused refused(sw.dir.path(), true, true);
        if (!refused.effective()) GTEST_SKIP() << "running as root and cannot drop to an unprivileged user";
        make();
        // Stored scores can be read before anyone signs in, and from a file that cannot be
        // written.
        EXPECT_EQ(gs->topScores("board-distance", 1), std::vector<std::int64_t>{480});
        // The line is logged on opening, before any report has been tried; the report of 990 then
        // adds no second one.
        EXPECT_EQ(Log::errorCount(), 1u);
        EXPECT_TRUE(Log::contains("reports are kept in memory"));
        signIn(SignInMode::Silent);
        gs->reportScore(990, "board-distance", {});
        EXPECT_EQ(gs->topScores("board-distance", 1), std::vector<std::int64_t>{990}) << "shown from memory";
        EXPECT_EQ(Log::errorCount(), 1u) << "one line in all";
        gs.reset();
    }
    EXPECT_FALSE(std::filesystem::exists(sw.dir.file("gs.db.damaged-1")));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole database files.
    EXPECT_TRUE(sw.dir.read("gs.db") == before);
}

}  // namespace
