// Local analytics and remote configuration: the dependency check, the event
// log, remote values for success, failure and no network, the cache, and the
// game's set-up chain whose continuations come back from a worker thread.
#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "platform/sdk/LocalAnalytics.h"

using namespace zel;
using namespace zel::test;

namespace {

// Checks the local analytics log and remote configuration on simulated time. Both services are
// built by make from the same settings, so a test that changes a setting calls make again before
// using them. Remote values pass through two steps: fetch brings them in and activate makes them
// current, with the defaults answering until then. Results arrive in task continuations while the
// test advances time, and the thread id noted at construction shows which thread they ran on.
struct AnalyticsFixture : ::testing::Test {
    SdkWorld sw;
    AnalyticsSettings settings;
    ScratchDir content;
    std::unique_ptr<LocalAnalytics> analytics;
    std::unique_ptr<LocalRemoteConfig> remote;
    std::thread::id main = std::this_thread::get_id();

    void SetUp() override {
        settings.checkLatency = 0.2;
        settings.fetchLatency = 0.5;
        settings.remoteValuesFile = "remote.json";
        // Both values differ from the game's defaults of true and 1, so a reading shows where it
        // came from. The fraction in 2.9 lets a test see how the value is cut to an integer.
        content.write("remote.json", R"({"Ads_At_LevelFail": false, "Ad_LevelFail_Counter": 2.9})");
        make();
    }
    void make() {
        // The old objects go first. Assigning straight away would build the new analytics on
        // analytics.log while the old one still existed.
        remote.reset();
        analytics.reset();
        analytics = std::make_unique<LocalAnalytics>(settings, sw.queue, sw.dir.file("analytics.log"));
        // The folders are searched in this order, the data folder first, so a file there hides one
        // of the same name in the content folder.
        remote = std::make_unique<LocalRemoteConfig>(settings, sw.queue, sw.reachable,
                                                     std::vector<std::string>{sw.dir.path(), content.path()});
    }
    static std::map<std::string, RemoteValue> gameDefaults() {
        return {{"Ads_At_LevelFail", true}, {"Ad_LevelFail_Counter", 1}};
    }
    // Fetches, waits for the continuation, and reports the task.
    Task<FetchResult> fetched(double expiration = 0) {
        Task<FetchResult> t = remote->fetch(expiration);
        bool done = false;
        t.then([&](const Task<FetchResult>&) { done = true; });
        // Stops at the first frame in which the continuation has run. The limit of 120 turns an
        // answer that never comes into a failed expectation instead of an endless loop.
        for (int i = 0; i < 120 && !done; ++i) sw.frame();
        EXPECT_TRUE(done);
        return t;
    }
};

TEST_F(AnalyticsFixture, TheDependencyCheckReportsItsStatusOnTheMainThread) {
    struct Case {
        const char* status;
        bool app;
    };
    for (const Case& c : {Case{"Available", true}, Case{"UnavailableMissing", false}}) {
        SCOPED_TRACE(c.status);
        settings.dependencyStatus = c.status;
        // The status is a setting, so the services have to be rebuilt for each case.
        make();
        std::string seen;
        bool onMain = false;
        analytics->checkAndFixDependencies().then([&](const Task<DependencyStatus>& t) {
            seen = dependencyStatusName(t.result());
            onMain = std::this_thread::get_id() == main;
        });
        // 0.15 s is short of the 0.2 s latency and 0.25 s is past it, so the callback has to fall
        // between the two checks.
        sw.advance(0.15);
        EXPECT_EQ(seen, "");
        sw.advance(0.1);
        EXPECT_EQ(seen, c.status);
        EXPECT_TRUE(onMain);
        // An app exists only when the dependencies are available; for the missing case the result
        // stays empty.
        EXPECT_EQ(analytics->defaultApp().has_value(), c.app);
    }
}

TEST_F(AnalyticsFixture, EventsAndPropertiesAreAppendedToTheLogWhileCollectionIsOn) {
    analytics->setCollectionEnabled(true);
    analytics->logEvent("OpenScreen", {{"MenuName", "MainMenu"}});
    analytics->setUserProperty("Current_Level", "0");
    analytics->setCollectionEnabled(false);
    analytics->logEvent("OpenScreen", {{"MenuName", "SeaCity"}});
    analytics->setUserProperty("Ad_Frequency", "3");
    analytics->setCollectionEnabled(true);
    analytics->setUserProperty("Ad_Frequency", "4");
    std::vector<nlohmann::json> lines;
    // Lines are compared as parsed JSON, so the order of keys and the spacing in the log do not
    // matter.
    for (const auto& l : sw.dir.lines("analytics.log")) lines.push_back(nlohmann::json::parse(l));
    // Eight calls give six lines: the event and the property sent while collection was off leave
    // nothing, also not later when it is on again. Switching collection is itself logged, in both
    // directions.
    const std::vector<nlohmann::json> want = {
        {{"collectionEnabled", true}},
        {{"event", "OpenScreen"}, {"params", {{"MenuName", "MainMenu"}}}},
        {{"userProperty", "Current_Level"}, {"value", "0"}},
        {{"collectionEnabled", false}},
        {{"collectionEnabled", true}},
        {{"userProperty", "Ad_Frequency"}, {"value", "4"}},
    };
    EXPECT_EQ(lines, want);
}

TEST_F(AnalyticsFixture, FetchedValuesBecomeCurrentWhenActivated) {
    remote->setDefaults(gameDefaults());
    EXPECT_TRUE(remote->value("Ads_At_LevelFail").boolValue());
    EXPECT_EQ(remote->value("Ad_LevelFail_Counter").doubleValue(), 1.0);
    EXPECT_EQ(remote->value("Ad_LevelFail_Counter").source(), RemoteValueSource::Default);

    Task<FetchResult> t = fetched();
    EXPECT_FALSE(t.faulted()) << t.error();
    // The two keys in remote.json.
    EXPECT_EQ(t.result().values, 2u);
    EXPECT_TRUE(remote->value("Ads_At_LevelFail").boolValue()) << "not current before activation";
    EXPECT_TRUE(remote->activate());
    EXPECT_FALSE(remote->activate()) << "nothing new the second time";
    EXPECT_FALSE(remote->value("Ads_At_LevelFail").boolValue());
    EXPECT_DOUBLE_EQ(remote->value("Ad_LevelFail_Counter").doubleValue(), 2.9);
    // The cast drops the fraction, so 2.9 counts as 2 and is not rounded up to 3.
    EXPECT_EQ(static_cast<int>(remote->value("Ad_LevelFail_Counter").doubleValue()), 2);
    EXPECT_EQ(remote->value("Ad_LevelFail_Counter").source(), RemoteValueSource::Remote);
    // A key with neither a remote value nor a default still gives a usable value: false and zero,
    // with a source of its own.
    RemoteValue none = remote->value("Missing");
    EXPECT_EQ(none.source(), RemoteValueSource::Static);
    EXPECT_FALSE(none.boolValue());
    EXPECT_EQ(none.doubleValue(), 0.0);
}

TEST_F(AnalyticsFixture, AFailedFetchIsAFaultedTaskAndTheDefaultsStay) {
    struct Case {
        const char* name;
        std::function<void(AnalyticsFixture&)> set;
    };
    const Case cases[] = {
        {"no network", [](AnalyticsFixture& f) { f.sw.online = false; }},
        {"fetch fails", [](AnalyticsFixture& f) { f.settings.fetchFails = true; }},
        {"no values file", [](AnalyticsFixture& f) { f.settings.remoteValuesFile = "absent.json"; }},
        {"none configured", [](AnalyticsFixture& f) { f.settings.remoteValuesFile = ""; }},
        {"malformed", [](AnalyticsFixture& f) { f.content.write("remote.json", "{\"Ads_At_LevelFail\": "); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = AnalyticsSettings{};
        sw.online = true;
        // Called by hand to restore the latencies, the file name and the contents of remote.json
        // for each case. The case is applied afterwards, since SetUp would overwrite it, and the
        // second make picks up its settings.
        SetUp();
        c.set(*this);
        make();
        remote->setDefaults(gameDefaults());
        Task<FetchResult> t = fetched();
        EXPECT_TRUE(t.faulted());
        EXPECT_FALSE(t.error().empty());
        // A failed fetch leaves nothing to activate, so the readings below still come from the
        // defaults.
        EXPECT_FALSE(remote->activate());
        EXPECT_TRUE(remote->value("Ads_At_LevelFail").boolValue());
        EXPECT_EQ(remote->value("Ad_LevelFail_Counter").doubleValue(), 1.0);
    }
}

TEST_F(AnalyticsFixture, ACacheExpirationServesARecentFetchAndZeroAlwaysFetchesAnew) {
    fetched(0);
    remote->activate();
    // The data folder's file comes before the content's.
    sw.dir.write("remote.json", R"({"Ad_LevelFail_Counter": 3})");
    // The file now says 3, so still reading 2.9 below shows that this fetch did not look at it.
    Task<FetchResult> cached = fetched(3600);
    EXPECT_TRUE(cached.result().fromCache);
    // The cached values are already current, so activating them again changes nothing.
    EXPECT_FALSE(remote->activate());
    EXPECT_DOUBLE_EQ(remote->value("Ad_LevelFail_Counter").doubleValue(), 2.9);

    Task<FetchResult> fresh = fetched(0);
    EXPECT_FALSE(fresh.result().fromCache);
    EXPECT_TRUE(remote->activate());
    EXPECT_EQ(remote->value("Ad_LevelFail_Counter").doubleValue(), 3.0);
}

TEST(RemoteValueTest, ReadingsFollowTheServiceRules) {
    struct Case {
        const char* text;
        bool b;
        double d;
    };
    // The boolean and the number are read from the same text independently. "1" is both true and
    // 1, "yes" is true but 0 as a number, and "2.9" is a number but not true. A number has to fill
    // the whole text, so "12abc" gives 0 and not 12, while "1e3" gives 1000.
    const Case cases[] = {{"true", true, 0},   {"TRUE", true, 0},   {"1", true, 1},       {"yes", true, 0},
                          {"on", true, 0},     {"false", false, 0}, {"0", false, 0},      {"", false, 0},
                          {"2.9", false, 2.9}, {"-4", false, -4},   {"1e3", false, 1000}, {"12abc", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RemoteValue v(std::string(c.text), RemoteValueSource::Remote);
        EXPECT_EQ(v.boolValue(), c.b);
        EXPECT_DOUBLE_EQ(v.doubleValue(), c.d);
    }
    EXPECT_TRUE(RemoteValue(true).boolValue());
    EXPECT_EQ(RemoteValue(1).doubleValue(), 1.0);
    EXPECT_DOUBLE_EQ(RemoteValue(2.5).doubleValue(), 2.5);
}

// The game's set-up: check, then defaults and fetch, then activate and read
// into plain variables, every continuation on the main thread.
TEST_F(AnalyticsFixture, TheSetUpChainRunsItsContinuationsOnTheMainThread) {
    bool isChecked = false;
    // The starting values are the opposite or different from the remote ones, so a continuation
    // that never ran would be noticed.
    bool adsEnabled = true;
    int counter = 1;
    int offMain = 0;
    analytics->checkAndFixDependencies().then([&](const Task<DependencyStatus>& check) {
        // Adds one for each continuation that runs on another thread; the count has to be zero at
        // the end.
        offMain += std::this_thread::get_id() != main;
        remote->setDefaults(gameDefaults());
        // Started inside the first continuation, so its 0.5 s only begins once the check has
        // answered at about 0.2 s. The answer is due near 0.7 s: not yet in at 0.3 s, in at 0.9 s.
        remote->fetch(0).then([&](const Task<FetchResult>&) {
            offMain += std::this_thread::get_id() != main;
            remote->activate();
            adsEnabled = remote->value("Ads_At_LevelFail").boolValue();
            counter = static_cast<int>(remote->value("Ad_LevelFail_Counter").doubleValue());
        });
        // These lines run before the fetch has answered, which is why isChecked is already true
        // while counter still holds its old value.
        analytics->setCollectionEnabled(true);
        analytics->setUserProperty("Current_Level", "0");
        isChecked = check.result() == DependencyStatus::Available;
    });
    sw.advance(0.3);
    EXPECT_TRUE(isChecked);
    EXPECT_EQ(counter, 1) << "the defaults hold until the fetch is in";
    sw.advance(0.6);
    EXPECT_FALSE(adsEnabled);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(offMain, 0);
}

}  // namespace
