// The services as a running game has them: World modules set up from the
// shipped settings and a data folder, an ad shown and closed through the main
// loop's frame, and the services' files in the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "SdkFixture.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/Social.h"
#include "support/Probe.h"

using namespace zel;
using namespace zel::test;

namespace {

// Runs the services as a World module against the shipped content folder and a scratch data
// folder. SetUp only loads the Probe object; each test calls start itself, after writing the data
// files that the services should find. From then on run and direct frame calls move service time
// and the World together, and results come back through subscriptions, task continuations and
// callbacks.
struct ServicesFixture : ::testing::Test {
    TestWorld tw{false};
    ScratchDir data;
    bool online = true;
    Services* services = nullptr;
    Probe* probe = nullptr;

    void SetUp() override {
        ASSERT_TRUE(tw.loadText(R"({"objects": [{"name": "P", "behaviours": [{"class": "Probe"}]}]})"));
        probe = tw.get<Probe>("P");
    }
    // The World owns the module; the pointer kept here only borrows it. The network lambda reads
    // the flag at each call, so a test can go offline after starting.
    void start() {
        World& w = tw.world();
        // The test world's own overlays (the engine's), and services of this test's making.
        services = &w.addModule(std::make_unique<Services>(
            w, Overlays::of(w), Services::Options{ZEL_CONTENT_DIR, data.path(), [this] { return online; }}));
    }
    // Adding 0.5 rounds to the nearest frame: 1 s gives 60, and 0.05 s gives 3.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) services->frame(TestWorld::kFrame);
    }
};

TEST_F(ServicesFixture, ARewardedAdPlaysThroughTheMainLoopWithTheShippedSettings) {
    start();
    const ServiceSettings& s = services->settings();
    std::vector<std::string> seen;
    auto ad = services->ads().createRewardedAd(s.ads.rewardedUnitId);
    auto note = [&](std::string what) {
        return [&, what] { seen.push_back(what + "@" + std::to_string(probe->frames)); };
    };
    Subscription a = ad->loaded.subscribe([&] { seen.push_back("loaded"); });
    Subscription b = ad->opening.subscribe(note("opening"));
    Subscription c = ad->userEarnedReward.subscribe(
        [&](const AdReward& r) { seen.push_back("reward " + std::to_string(static_cast<int>(r.amount))); });
    Subscription d = ad->closed.subscribe(note("closed"));
    ad->load(AdRequest{{s.ads.targetingKeyword}});
    // The extra 0.05 s is three frames of room beyond the load latency.
    run(s.ads.loadLatency + 0.05);
    ASSERT_TRUE(ad->isLoaded());

    ad->show();
    const int before = probe->frames;
    // Half a second past the reward time leaves the ad ready to be closed, with the World still
    // standing.
    run(s.ads.rewardedSeconds + 0.5);
    EXPECT_EQ(probe->frames, before) << "the World waits behind the ad";
    EXPECT_TRUE(services->overlays().press(Overlays::kClose));
    EXPECT_TRUE(services->frame(1.0));
    EXPECT_LE(tw.world().clock().frameTime(), 1.0 / 30 + 1e-12);
    const std::string at = "@" + std::to_string(before);
    // The callbacks carry the frame count from before the ad, so they come ahead of the Probe's
    // next frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening" + at,
                                              "reward " + std::to_string(static_cast<int>(s.ads.rewardedAmount)),
                                              "closed" + at}));
}

TEST_F(ServicesFixture, TheDataFolderHoldsTheOverridesAndTheServicesFiles) {
    data.write("settings.json", R"({"ads": {"rewardedAmount": 12}})");
    data.write("remote_config.json", R"({"Ad_LevelFail_Counter": 4})");
    start();
    EXPECT_EQ(services->settings().ads.rewardedAmount, 12);
    EXPECT_TRUE(std::filesystem::exists(data.file(Services::kGameServicesFile)));

    services->analytics().logEvent("OpenScreen", {{"MenuName", "MainMenu"}});
    EXPECT_EQ(data.lines(Services::kAnalyticsLogFile).size(), 1u);

    RemoteConfig& rc = services->remoteConfig();
    bool done = false;
    // Activation happens inside the continuation, once the fetch has completed; done takes its
    // result and stays false if no answer comes.
    rc.fetch(0).then([&](const Task<FetchResult>&) { done = rc.activate(); });
    run(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(rc.value("Ad_LevelFail_Counter").doubleValue(), 4.0) << "the data folder's remote values come first";

    online = false;
    // Starts true so that a callback that never arrives fails the check as well.
    bool signedIn = true;
    services->gameServices().signIn(SignInMode::Interactive, [&](bool ok) { signedIn = ok; });
    run(1);
    EXPECT_FALSE(signedIn) << "the services see the network the game gives them";
}

}  // namespace
