// The overlay stack: buttons by name, pointer presses, the stack's order, what
// halts the World, countdowns and layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Overlays.h"

using namespace zel;

namespace {

// Overlays with their own main-thread queue, run by hand.
struct OverlayFixture : ::testing::Test {
    // Callbacks posted by ov collect here until runQueue, so a test decides when they happen. It
    // is declared before ov so that it is built first and destroyed later.
    std::vector<std::function<void()>> queued;
    Overlays ov{[this](std::function<void()> fn) { queued.push_back(std::move(fn)); }};
    std::vector<std::string> heard;

    void runQueue() {
        // The list is moved out first because a callback may post another one, which would
        // otherwise change the vector during the loop. Anything posted meanwhile waits for the
        // next runQueue.
        auto now = std::move(queued);
        queued.clear();
        for (auto& fn : now) fn();
    }
    // The centre of a button in input coordinates (y up from the bottom).
    static std::pair<double, double> centre(const OverlayButton& b, int screenHeight = 960) {
        // Button rectangles measure y down from the top, so it is flipped here. With y 600, height
        // 60 and a 960 screen, the centre is 630 from the top and 330 from the bottom.
        // screenHeight has to match the height ov was laid out for.
        return {b.rect.x + b.rect.width / 2.0, screenHeight - (b.rect.y + b.rect.height / 2.0)};
    }
    const OverlayButton& button(const std::string& name) const {
        for (const auto& b : ov.top()->buttons)
            if (b.name == name) return b;
        // Throwing fails the test with the name that was wanted. Only the top overlay is searched,
        // so a button further down counts as absent.
        throw std::runtime_error("no button " + name);
    }
};

TEST_F(OverlayFixture, ButtonsArePressedByNameAndAnswerThroughTheQueue) {
    struct Case {
        const char* press;
        bool accepted;
        const char* heard;
    };
    const Case cases[] = {
        {"overlay/Yes", true, "yes"},
        {"overlay/No", true, "no"},
        {"overlay/Close", false, ""},  // a dialog has no Close
        {"Yes", false, ""},            // names are exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        heard.clear();
        ov.showDialog("Google Play Games", "Log out?", "Log Out", "Cancel", "https://zelvorin.example/",
                      [this](bool yes) { heard.push_back(yes ? "yes" : "no"); });
        EXPECT_EQ(ov.top()->link, "https://zelvorin.example/");
        EXPECT_EQ(ov.press(c.press), c.accepted);
        EXPECT_TRUE(heard.empty()) << "a press never calls back inside press()";
        runQueue();
        EXPECT_EQ(heard.empty() ? "" : heard[0], std::string(c.heard));
        EXPECT_EQ(ov.any(), !c.accepted);
        while (ov.any()) ov.press(Overlays::kNo);
        // A refused press leaves the dialog up, and closing it has just queued a "no". Draining
        // that now lets the next clear() discard it before it can be taken for the next case's
        // answer.
        runQueue();
    }
    ov.showMessage("Network", "No Internet Access", [this] { heard.push_back("closed"); });
    EXPECT_EQ(ov.top()->buttons.size(), 1u);
    EXPECT_FALSE(ov.press(Overlays::kYes));
    EXPECT_TRUE(ov.press(Overlays::kClose));
    runQueue();
    EXPECT_EQ(heard.back(), "closed");
    EXPECT_FALSE(ov.press(Overlays::kClose)) << "nothing is up any more";
}

TEST_F(OverlayFixture, PointerInputGoesToTheOverlayAndOnlyAClickOnAButtonPressesIt) {
    EXPECT_FALSE(ov.pointerDown(10, 10)) << "no overlay: the game gets the pointer";
    EXPECT_FALSE(ov.pointerUp(10, 10));

    ov.showDialog("Quit", "Leave the game?", "Yes", "No", "",
                  [this](bool yes) { heard.push_back(yes ? "yes" : "no"); });
    // The centres are copied out as numbers, so they stay usable after the dialog closes.
    auto [yx, yy] = centre(button(Overlays::kYes));
    auto [nx, ny] = centre(button(Overlays::kNo));

    // Outside every button: taken, nothing pressed.
    EXPECT_TRUE(ov.pointerDown(4, 4));
    EXPECT_TRUE(ov.takesInput());
    EXPECT_TRUE(ov.pointerUp(4, 4));
    // Down on Yes, up on No: a press needs both on one button.
    EXPECT_TRUE(ov.pointerDown(yx, yy));
    EXPECT_TRUE(ov.pointerUp(nx, ny));
    // Down outside, up on Yes: not a press either.
    EXPECT_TRUE(ov.pointerDown(4, 4));
    EXPECT_TRUE(ov.pointerUp(yx, yy));
    // Callbacks arrive only through the queue, so heard would be empty here even after a wrong
    // press if the queue were not run first.
    runQueue();
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(ov.any());

    EXPECT_TRUE(ov.pointerDown(yx, yy));
    // The release may land on a different point, as long as it is on the same button.
    EXPECT_TRUE(ov.pointerUp(yx + 2, yy - 2));
    runQueue();
    EXPECT_EQ(heard, std::vector<std::string>{"yes"});
    EXPECT_FALSE(ov.any());
}

TEST_F(OverlayFixture, APointerThatWentDownOnAnOverlayGoesUpThereAfterItCloses) {
    ov.showMessage("Ad Reward", "You Got +25 Coins Reward!");
    EXPECT_TRUE(ov.pointerDown(5, 5));
    ov.press(Overlays::kClose);  // a script closes it while the pointer is held
    EXPECT_FALSE(ov.any());
    // The held pointer is remembered apart from the stack, so input stays taken although no
    // overlay is left. The release ends that, and the next press goes to the game.
    EXPECT_TRUE(ov.takesInput());
    EXPECT_TRUE(ov.pointerUp(5, 5)) << "the release belongs to the overlay, not the game";
    EXPECT_FALSE(ov.takesInput());
    EXPECT_FALSE(ov.pointerDown(5, 5));
}

TEST_F(OverlayFixture, OnlyTheTopOverlayAnswersAndFullScreenOnesHaltTheWorld) {
    // The 5 is the countdown in seconds. It does not lock the button: Close is accepted below
    // without any update() having run.
    OverlaySpec ad{OverlayKind::Ad, "Advertisement", "", "", {}, 5, {{Overlays::kClose, "Close"}}};
    ov.push(ad, [this](const std::string& b) { heard.push_back("ad " + b); });
    EXPECT_TRUE(ov.haltsWorld());
    ov.showDialog("Q", "?", "Yes", "No", "", [this](bool yes) { heard.push_back(yes ? "dialog yes" : "dialog no"); });
    EXPECT_FALSE(ov.press(Overlays::kClose)) << "the ad's Close is under the dialog";
    EXPECT_TRUE(ov.back()) << "back answers the dialog's No";
    EXPECT_TRUE(ov.haltsWorld());
    // Closing the dialog resumes nothing, because the ad beneath it still halts the World. The
    // resume is reported only once the ad has closed too.
    EXPECT_FALSE(ov.takeResumed());
    EXPECT_TRUE(ov.press(Overlays::kClose));
    EXPECT_FALSE(ov.haltsWorld());
    EXPECT_TRUE(ov.takeResumed());
    EXPECT_FALSE(ov.takeResumed()) << "once per resume";
    runQueue();
    // Callbacks run in the order of the presses, so the dialog's answer comes before the ad's even
    // though the ad was pushed first.
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog no", "ad overlay/Close"}));

    ov.showMessage("Network", "No Internet Access");
    EXPECT_FALSE(ov.haltsWorld()) << "popups do not stop the World";
    ov.press(Overlays::kClose);
    EXPECT_FALSE(ov.takeResumed());
}

TEST_F(OverlayFixture, ACountdownRunsInRealTimeAndEndsOnceWhileTheOverlayIsUp) {
    int ended = 0;
    OverlaySpec ad{OverlayKind::Ad, "Advertisement", "", "", {}, 1.0, {{Overlays::kClose, "Close"}}};
    int id = ov.push(ad, {}, [&] { ++ended; });
    for (int i = 0; i < 30; ++i) ov.update(1.0 / 60);
    // Thirty steps of 1/60 take 0.5 off the 1.0 countdown. Those steps are not exact in binary,
    // hence the tolerance.
    EXPECT_NEAR(ov.find(id)->countdown, 0.5, 1e-9);
    for (int i = 0; i < 40; ++i) ov.update(1.0 / 60);
    // Forty more steps add up to about 0.67, past the end, so the countdown must be clamped to
    // exactly zero. find() still returns the ad, as running out does not close it.
    EXPECT_EQ(ov.find(id)->countdown, 0.0);
    runQueue();
    EXPECT_EQ(ended, 1);
    ov.update(1.0);
    runQueue();
    EXPECT_EQ(ended, 1);

    // Closed before the end: the countdown's end never comes.
    ended = 0;
    // The finished ad is still up beneath this one, so the zero below also shows that its end does
    // not fire again.
    ov.push(ad, {}, [&] { ++ended; });
    ov.update(0.5);
    ov.press(Overlays::kClose);
    ov.update(1.0);
    runQueue();
    EXPECT_EQ(ended, 0);
}

TEST_F(OverlayFixture, ButtonsLieInsideTheirPanelOnEveryScreenAndNeverOverlap) {
    // The last size is wider than it is tall, which tests the layout in landscape as well.
    const std::pair<int, int> screens[] = {{540, 960}, {1080, 1920}, {360, 640}, {960, 540}};
    ov.showMessage("Network", "No Internet Access");
    ov.showDialog("Q", "?", "Yes", "No", "");
    ov.push({OverlayKind::Ad, "Advertisement", "", "", {}, 3, {{Overlays::kClose, "Close"}}});
    ov.push(
        {OverlayKind::Screen, "Share a link", "", "", {}, 0, {{Overlays::kNo, "Cancel"}, {Overlays::kYes, "Post"}}});
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size changes after the overlays were pushed, so those already up must be laid out
        // again.
        ov.setScreenSize(w, h);
        for (std::size_t i = 0; i < ov.count(); ++i) {
            const Overlay& o = ov.at(i);
            const OverlayRect& p = o.panel;
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= w && p.y + p.height <= h);
            if (o.fullScreen) { EXPECT_TRUE(p.x == 0 && p.y == 0 && p.width == w && p.height == h); }
            for (std::size_t b = 0; b < o.buttons.size(); ++b) {
                const OverlayRect& r = o.buttons[b].rect;
                EXPECT_GT(r.width, 0);
                EXPECT_GT(r.height, 0);
                EXPECT_TRUE(r.x >= p.x && r.y >= p.y && r.x + r.width <= p.x + p.width &&
                            r.y + r.height <= p.y + p.height);
                for (std::size_t c = b + 1; c < o.buttons.size(); ++c) {
                    const OverlayRect& q = o.buttons[c].rect;
                    // Two rectangles are apart when one ends before the other begins on either
                    // axis. Touching is allowed: spans 0 to 100 and 100 to 200 pass.
                    EXPECT_TRUE(r.x + r.width <= q.x || q.x + q.width <= r.x || r.y + r.height <= q.y ||
                                q.y + q.height <= r.y);
                }
            }
        }
    }
    // Index 0 is the bottom of the stack, the first overlay pushed, and top() is the last.
    EXPECT_EQ(ov.at(0).kind, OverlayKind::Message);
    EXPECT_EQ(ov.top()->kind, OverlayKind::Screen);
}

TEST_F(OverlayFixture, AnOverlayWithoutButtonsGetsAClose) {
    // The final empty braces are the button list. Without an added Close, this overlay would have
    // nothing to press.
    ov.push({OverlayKind::Screen, "Achievements", "", "", {"No achievements yet"}, 0, {}});
    EXPECT_TRUE(ov.press(Overlays::kClose));
}

TEST_F(OverlayFixture, CallbacksQueuedByOverlaysThatAreGoneAreDropped) {
    std::vector<std::function<void()>> q;
    bool called = false;
    {
        // q outlives the Overlays on purpose: the press queues the callback, then the block's end
        // destroys its owner. The queued function still gets run, so it has to notice that the
        // owner is gone without touching it.
        Overlays local([&q](std::function<void()> fn) { q.push_back(std::move(fn)); });
        local.showMessage("A", "B", [&] { called = true; });
        local.press(Overlays::kClose);
    }
    for (auto& fn : q) fn();
    EXPECT_FALSE(called);
}

}  // namespace
