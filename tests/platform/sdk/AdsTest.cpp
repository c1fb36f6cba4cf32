// The local ad network: event sequences of both formats for success, failure
// and no network, the full-screen ad with its countdown, and requests.
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "platform/sdk/LocalAds.h"

using namespace zel;
using namespace zel::test;

namespace {

// Drives a LocalAds on the simulated clock of SdkWorld: a test loads or shows an ad, advances
// time, and compares the strings gathered in events with the whole expected sequence. The helpers
// create an ad and subscribe to it before it is loaded, so its first event is noted too. Latencies
// here fix the times used below: with loadLatency 0.5 a load is still open after 0.4 s and
// answered after 0.6 s. A test that changes settings calls make() afterwards, and an ad on screen
// is closed by pressing kClose on the overlay.
AdsSettings adSettings() {
    AdsSettings s;
    s.initLatency = 0.2;
    s.loadLatency = 0.5;
    s.rewardedSeconds = 2;
    s.interstitialSeconds = 1;
    s.rewardedAmount = 25.9;
    s.rewardType = "coins";
    return s;
}

// Declaration order matters: ads is built from sw and settings, so it stands after them and is
// destroyed before them. subs comes last and goes first, while the events vector that its
// callbacks write to still exists.
struct AdsFixture : ::testing::Test {
    SdkWorld sw;
    AdsSettings settings = adSettings();
    std::unique_ptr<LocalAds> ads;
    std::vector<std::string> events;
    std::vector<Subscription> subs;

    void make() { ads = std::make_unique<LocalAds>(settings, sw.queue, sw.overlays, sw.reachable); }
    void SetUp() override { make(); }

    // Notes the events both kinds of ad raise; the reward is only a rewarded ad's.
    template <typename Ad>
    void watch(Ad& ad) {
        subs.push_back(ad.loaded.subscribe([this] { events.push_back("loaded"); }));
        subs.push_back(ad.failedToLoad.subscribe(
            [this](const AdError& e) { events.push_back("failedToLoad " + std::to_string(e.code)); }));
        subs.push_back(ad.opening.subscribe([this] { events.push_back("opening"); }));
        subs.push_back(ad.failedToShow.subscribe(
            [this](const AdError& e) { events.push_back("failedToShow " + std::to_string(e.code)); }));
        subs.push_back(ad.closed.subscribe([this] { events.push_back("closed"); }));
    }
    std::shared_ptr<RewardedAd> rewarded(const std::string& unit = "unit-rewarded") {
        auto ad = ads->createRewardedAd(unit);
        watch(*ad);
        subs.push_back(ad->userEarnedReward.subscribe([this](const AdReward& r) {
            // std::to_string(25.9) gives "25.900000", and its first four characters "25.9" are
            // what the tests compare. A reward cut to whole coins would show here.
            events.push_back("reward " + r.type + " " + std::to_string(r.amount).substr(0, 4));
        }));
        return ad;
    }
    std::shared_ptr<InterstitialAd> interstitial(const std::string& unit = "unit-interstitial") {
        auto ad = ads->createInterstitialAd(unit);
        watch(*ad);
        return ad;
    }
    static AdRequest request() { return AdRequest{{"motorbike racing"}}; }
    using Events = std::vector<std::string>;
};

TEST_F(AdsFixture, InitialiseCompletesAfterItsLatencyWithTheAdapterStates) {
    std::vector<AdAdapterStatus> states;
    ads->initialize([&](const AdsInitStatus& s) { states = s.adapters; });
    // 0.1 s is short of initLatency 0.2; the next advance brings the total to 0.3 s and the answer
    // with it.
    sw.advance(0.1);
    EXPECT_TRUE(states.empty());
    EXPECT_FALSE(ads->initialized());
    sw.advance(0.2);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].ready);
    EXPECT_TRUE(ads->initialized());

    sw.online = false;
    ads->initialize([&](const AdsInitStatus& s) { states = s.adapters; });
    sw.advance(0.3);
    // states still holds the ready adapter of the first call, so a false here also proves that the
    // second callback ran and replaced it.
    EXPECT_FALSE(states.at(0).ready) << "offline the network starts, its adapter waits";
}

TEST_F(AdsFixture, RewardedAdWatchedToTheEnd) {
    auto ad = rewarded();
    ad->load(request());
    // The request is recorded by load() itself, before the clock has moved.
    ASSERT_EQ(ads->requests().size(), 1u);
    EXPECT_EQ(ads->requests()[0].format, "rewarded");
    EXPECT_EQ(ads->requests()[0].adUnitId, "unit-rewarded");
    EXPECT_EQ(ads->requests()[0].keywords, std::vector<std::string>{"motorbike racing"});
    sw.advance(0.4);
    EXPECT_FALSE(ad->isLoaded());
    sw.advance(0.2);
    EXPECT_EQ(events, Events{"loaded"});
    EXPECT_TRUE(ad->isLoaded());

    ad->show();
    ASSERT_NE(sw.overlays.top(), nullptr);
    // o refers to the overlay on top, so it is read only before kClose takes that overlay away.
    const Overlay& o = *sw.overlays.top();
    EXPECT_EQ(o.kind, OverlayKind::Ad);
    EXPECT_TRUE(o.fullScreen);
    EXPECT_DOUBLE_EQ(o.countdown, 2.0);
    EXPECT_TRUE(o.rewarded);  // its countdown reads as the time to the reward
    EXPECT_NE(o.text.find("motorbike racing"), std::string::npos) << o.text;
    sw.advance(3);  // watched past the countdown, the World halted all along
    // Even opening is still held back 3 s into the ad. All the events of the showing arrive with
    // the press, in order, which is why they are compared after it.
    EXPECT_EQ(events, Events{"loaded"});
    EXPECT_TRUE(sw.press(Overlays::kClose));
    EXPECT_EQ(events, (Events{"loaded", "opening", "reward coins 25.9", "closed"}));
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdsFixture, RewardedAdClosedBeforeItsCountdownEarnsNothing) {
    auto ad = rewarded();
    ad->load(request());
    sw.advance(0.6);
    ad->show();
    // Half of the 2 s countdown. The 3 s after the close would carry the clock past its end, so a
    // reward given late would be caught as well.
    sw.advance(1);
    sw.press(Overlays::kClose);
    sw.advance(3);
    EXPECT_EQ(events, (Events{"loaded", "opening", "closed"}));
}

TEST_F(AdsFixture, ADroppedHandleStillRaisesTheEventsOfItsAdOnScreen) {
    auto ad = rewarded();
    ad->load(request());
    sw.advance(0.6);
    ad->show();
    // The subscriptions stay in subs, so the events can still be noted once the test's own pointer
    // is gone.
    ad.reset();  // the game replaces its handle while the ad plays
    sw.advance(2.5);
    sw.press(Overlays::kClose);
    EXPECT_EQ(events, (Events{"loaded", "opening", "reward coins 25.9", "closed"}));
}

TEST_F(AdsFixture, LoadFailuresAreEventsWithTheirReason) {
    struct Case {
        const char* name;
        std::function<void(AdsFixture&)> set;
        int code;
    };
    const Case cases[] = {
        {"no network", [](AdsFixture& f) { f.sw.online = false; }, 2},
        {"no fill", [](AdsFixture& f) { f.settings.fill = false; }, 3},
        {"load fails", [](AdsFixture& f) { f.settings.loadFails = true; }, 0},
        {"empty unit", [](AdsFixture&) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings and a restored network keep one case from leaking into the next: fill =
        // false left over from "no fill" would spoil "load fails".
        settings = adSettings();
        sw.online = true;
        c.set(*this);
        make();
        events.clear();
        // Code 1 also picks the empty unit id, as that case has nothing to change in its set
        // function.
        auto r = rewarded(c.code == 1 ? "" : "unit-rewarded");
        auto i = interstitial(c.code == 1 ? "" : "unit-interstitial");
        r->load(request());
        i->load(request());
        sw.advance(0.6);
        const std::string failed = "failedToLoad " + std::to_string(c.code);
        EXPECT_EQ(events, (Events{failed, failed}));
        EXPECT_FALSE(r->isLoaded());
        EXPECT_FALSE(i->isLoaded());
        // Showing what never loaded is refused, with no overlay.
        r->show();
        i->show();
        sw.frame();
        // A refused show reports 4 in each case, whatever code the load failed with.
        EXPECT_EQ(events, (Events{failed, failed, "failedToShow 4", "failedToShow 4"}));
        EXPECT_FALSE(sw.overlays.any());
        // The subscriptions of this round are dropped before the next one makes its own; the two
        // ads end with the loop body.
        subs.clear();
    }
}

TEST_F(AdsFixture, AFailedShowUsesTheAdUpWithoutAnOverlay) {
    settings.showFails = true;
    make();
    auto ad = interstitial();
    ad->load(request());
    sw.advance(0.6);
    ad->show();
    sw.frame();
    // The load succeeds and only the show fails, with 0 rather than the 4 given for an ad that is
    // not loaded.
    EXPECT_EQ(events, (Events{"loaded", "failedToShow 0"}));
    EXPECT_FALSE(sw.overlays.any());
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdsFixture, AnInterstitialLoadsShowsAndClosesAndAnAdLoadedOfflineStillShows) {
    auto ad = interstitial();
    ad->load(request());
    sw.advance(0.6);
    sw.online = false;  // the ad is on the device already
    ad->show();
    ad->show();  // a second show while it is up is refused
    EXPECT_EQ(sw.overlays.count(), 1u);
    EXPECT_DOUBLE_EQ(sw.overlays.top()->countdown, 1.0);
    EXPECT_FALSE(sw.overlays.top()->rewarded) << "an interstitial promises no reward";
    EXPECT_FALSE(sw.frame()) << "the World stops while the ad is up";
    sw.press(Overlays::kClose);
    // The refusal of the second show lands between opening and closed, and leaves the first
    // showing to run to its end.
    EXPECT_EQ(events, (Events{"loaded", "opening", "failedToShow 4", "closed"}));
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdsFixture, ANewerLoadOrADestroyVoidsTheAnswerInFlight) {
    auto ad = interstitial();
    ad->load(request());
    sw.advance(0.3);
    ad->load(request());  // replaces the first: one answer, 0.5 s after the second load
    // Now at 0.6 s: the first load would have answered at 0.5 s, the second is due at 0.3 + 0.5 =
    // 0.8 s. The next advance reaches 0.9 s and finds one answer, not two.
    sw.advance(0.3);
    EXPECT_TRUE(events.empty());
    sw.advance(0.3);
    EXPECT_EQ(events, Events{"loaded"});

    auto other = interstitial();
    other->load(request());
    other->destroy();
    sw.advance(1);
    EXPECT_EQ(events, Events{"loaded"});
    EXPECT_FALSE(other->isLoaded());
    other->load(request());
    other->show();
    sw.advance(1);
    EXPECT_EQ(events, Events{"loaded"}) << "a destroyed ad raises nothing more";
    // Two loads of the first ad and one of the other before its destroy() make three; the load
    // after destroy() adds none.
    EXPECT_EQ(ads->requests().size(), 3u) << "nor asks the network for anything";
}

}  // namespace
