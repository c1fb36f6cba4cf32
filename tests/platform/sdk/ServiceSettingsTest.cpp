// The services' settings: the shipped file names every setting the game uses,
// the data folder's file overrides it key by key, and a bad file or key is one
// clear error line with the value below it kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "SdkFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/ServiceSettings.h"

using namespace zel;
using namespace zel::test;

namespace {

// Checks how the settings loader layers the schema's defaults, the content folder's file and the
// data folder's file. Tests write JSON into scratch folders, load it, and compare both the
// resulting values and the error lines in the captured log. Since the log collects across loads, a
// test that loads repeatedly clears it before each one, so that one bad file or key can be held to
// exactly one line.
std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& l : Log::lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// A reverse search from position 0 can match only at the very start, so this is a prefix test: a
// scheme further into the string does not count.
bool isHttp(const std::string& s) { return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0; }

struct SettingsFixture : ::testing::Test {
    TestWorld tw;  // captures the log
    ScratchDir content;
    ScratchDir data;
    // Also called by hand inside tests to put the good content file back, since writing truncates
    // what was there.
    void SetUp() override {
        content.write("settings.json", R"({"ads": {"rewardedAmount": 50, "targetingKeyword": "bikes"},
                                                             "links": {"moreGames": "https://zelvorin.example/more"}})");
    }
};

TEST_F(SettingsFixture, TheShippedFileGivesEverySettingTheGameNames) {
    ServiceSettings s = loadServiceSettings(ZEL_CONTENT_DIR, "");
    // An empty list also shows that the loader accepts each key the shipped file holds.
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_FALSE(s.ads.rewardedUnitId.empty());
    EXPECT_FALSE(s.ads.interstitialUnitId.empty());
    EXPECT_NE(s.ads.rewardedUnitId, s.ads.interstitialUnitId);
    EXPECT_FALSE(s.ads.targetingKeyword.empty());
    EXPECT_GT(s.ads.rewardedAmount, 0);
    EXPECT_FALSE(s.gameServices.leaderboardId.empty());
    EXPECT_TRUE(isHttp(s.social.shareLink));
    EXPECT_TRUE(isHttp(s.social.sharePicture));
    EXPECT_TRUE(isHttp(s.links.moreGames));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::path(ZEL_CONTENT_DIR) / s.analytics.remoteValuesFile));
    EXPECT_TRUE(s.ads.fill);
    EXPECT_FALSE(s.ads.loadFails || s.ads.showFails || s.gameServices.signInFails || s.social.loginFails ||
                 s.analytics.fetchFails);
}

TEST_F(SettingsFixture, TheDataFolderFileOverridesKeyByKey) {
    data.write("settings.json", R"({"ads": {"rewardedAmount": 7, "fill": false}})");
    ServiceSettings s = loadServiceSettings(content.path(), data.path());
    EXPECT_EQ(s.ads.rewardedAmount, 7);
    EXPECT_FALSE(s.ads.fill);
    EXPECT_EQ(s.ads.targetingKeyword, "bikes") << "keys the override does not name stay";
    EXPECT_EQ(s.links.moreGames, "https://zelvorin.example/more");
    EXPECT_TRUE(errors().empty());
}

TEST_F(SettingsFixture, AMalformedFileIsOneErrorLineAndAddsNothing) {
    // A default-constructed object gives the expected defaults, so the test holds when a default
    // is changed.
    const ServiceSettings schema;
    // The first text breaks off after a usable amount, so keeping half-read values could show up;
    // the array and null are valid JSON but not objects.
    for (const char* text : {"{\"ads\": {\"rewardedAmount\": 5", "[1, 2]", "", "null"}) {
        SCOPED_TRACE(text);
        Log::clear();
        content.write("settings.json", text);
        ServiceSettings s = loadServiceSettings(content.path(), "");
        // Stops the test here on a wrong count, because the next line indexes the first error.
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("settings.json"), std::string::npos) << errors()[0];
        EXPECT_EQ(s.ads.rewardedAmount, schema.ads.rewardedAmount) << "the schema's default";
        EXPECT_EQ(s.ads.loadLatency, schema.ads.loadLatency);
        EXPECT_EQ(s.links.moreGames, "");
    }
    // A malformed override leaves the shipped values standing.
    SetUp();
    Log::clear();
    data.write("settings.json", "{oops");
    ServiceSettings s = loadServiceSettings(content.path(), data.path());
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(s.ads.rewardedAmount, 50);
}

TEST_F(SettingsFixture, ABadKeyIsOneErrorLineNamingItAndTheRestApplies) {
    struct Case {
        const char* json;
        const char* named;
    };
    // Each case pairs one bad entry with a good loadLatency of 2. The bad ones cover a wrong type,
    // a negative amount, a misspelled key, a link that is not http, a word outside the accepted
    // set, an unknown section, a section that is no object, and file names that leave the folder.
    const Case cases[] = {
        {R"({"ads": {"rewardedAmount": "lots", "loadLatency": 2}})", "ads.rewardedAmount"},
        {R"({"ads": {"rewardedAmount": -1, "loadLatency": 2}})", "ads.rewardedAmount"},
        {R"({"ads": {"rewardAmount": 9, "loadLatency": 2}})", "ads.rewardAmount"},
        {R"({"links": {"moreGames": "file:///etc/passwd"}, "ads": {"loadLatency": 2}})", "links.moreGames"},
        {R"({"analytics": {"dependencyStatus": "Fine"}, "ads": {"loadLatency": 2}})", "analytics.dependencyStatus"},
        {R"({"adverts": {}, "ads": {"loadLatency": 2}})", "adverts"},
        {R"({"social": [], "ads": {"loadLatency": 2}})", "social"},
        {R"({"analytics": {"remoteValuesFile": "../../outside/evil.json"}, "ads": {"loadLatency": 2}})",
         "analytics.remoteValuesFile must be a file name inside the folder"},
        {R"({"analytics": {"remoteValuesFile": "/etc/passwd"}, "ads": {"loadLatency": 2}})",
         "analytics.remoteValuesFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Log::clear();
        SetUp();
        // The same override file is overwritten each round, so no key of an earlier case remains.
        data.write("settings.json", c.json);
        ServiceSettings s = loadServiceSettings(content.path(), data.path());
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find(c.named), std::string::npos) << errors()[0];
        EXPECT_EQ(s.ads.rewardedAmount, 50) << "a bad value keeps what lay below it";
        EXPECT_EQ(s.links.moreGames, "https://zelvorin.example/more");
        // Neither the content file nor a good override sets this, so it is the schema's default
        // showing through.
        EXPECT_EQ(s.analytics.dependencyStatus, "Available");
        EXPECT_EQ(s.ads.loadLatency, 2) << "the file's good keys apply";
    }
}

TEST_F(SettingsFixture, AMissingShippedFileIsAnErrorAndAMissingOverrideIsNot) {
    std::filesystem::remove(content.file("settings.json"));
    ServiceSettings s = loadServiceSettings(content.path(), data.path());
    // The data folder has no settings file either, so a count of one proves that only the content
    // file's absence is reported.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(s.ads.rewardedUnitId, "");
}

}  // namespace
