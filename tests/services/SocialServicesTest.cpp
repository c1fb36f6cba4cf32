// The game's callers of the game services and the social network, on the real
// scenes with the local backends: the shared text of a damaged best, user ids
// that would change the picture's path, the managers' lifetimes from the
// splash on, the logout dialog, and scenes whose managers are absent.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "menus/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/Overlays.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/Social.h"
#include "services/FacebookLogin.h"
#include "services/GooglePlayButton.h"
#include "services/GooglePlayManager.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

// The two halves belong together: 12.5 must give 12 and 13.5 must give 14. Rounding halves up
// would give 13 for the first, and cutting the fraction off would give 13 for the second, so
// neither rule passes both rows. Not-a-number reads as 0, and values beyond the int range stop at
// its nearer end.
TEST(FacebookShare, TheDescriptionStatesTheBestAsAWholeNumberHeldInTheIntRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float best;
        const char* want;
    } cases[] = {
        {12.5f, "I just ride 12 meters distance"},  // a half goes to the even neighbour
        {13.5f, "I just ride 14 meters distance"},         {0.0f, "I just ride 0 meters distance"},
        {std::nanf(""), "I just ride 0 meters distance"},  {inf, "I just ride 2147483647 meters distance"},
        {3e30f, "I just ride 2147483647 meters distance"}, {-inf, "I just ride -2147483648 meters distance"},
    };
    for (const auto& c : cases) EXPECT_EQ(FacebookLogin::shareDescription(c.best), c.want) << c.best;
}

// An accepted id becomes exactly one path segment, and an empty result is the refusal. The refused
// ids would add or climb segments, or start a query (?) or a fragment (#); "%2e%2e" is ".." in
// percent-encoding.
TEST(FacebookShare, AUserIdThatWouldChangeThePicturePathIsRefused) {
    EXPECT_EQ(FacebookLogin::picturePath("10000000000001"), "/10000000000001/picture?type=large");
    for (const char* id : {"", ".", "..", "me/friends", "../../admin", "1?fields=email", "1#x", "a\\b", "%2e%2e"})
        EXPECT_EQ(FacebookLogin::picturePath(id), "") << id;
}

class ServiceCallers : public ::testing::Test {
protected:
    // The member tw is constructed before SetUp runs, so this call comes after the world's own
    // set-up and before the test body.
    void SetUp() override { Prefs::install(nullptr); }
    zel::Services& services() { return *zel::Services::find(tw.world()); }
    // 2.2 s is 132 frames, by which time the splash must have moved on to the title. A failed
    // ASSERT here leaves only this helper, not the calling test, so callers still check the
    // managers before using them.
    void toTitle() {
        ASSERT_TRUE(tw.loadScene("Splash")) << tw.lastError();
        tw.advance(2.2);
        ASSERT_EQ(tw->scenes().activeName(), "TitleScence");
    }
    test::TestWorld tw;
};

TEST_F(ServiceCallers, AKeptSessionWithAnIdThatIsNoPlainIdFetchesNoPictureAndSaysSoOnce) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the splash loads. The services already exist by then, so the test relies on the
    // session being read later than their set-up.
    std::ofstream(tw.dataDir() + "/social_session.json")
        << R"({"userId": "../../me/friends", "accessToken": "t", "permissions": ["public_profile"]})";
    toTitle();
    // Only the picture is refused; the kept session itself still counts as logged in.
    EXPECT_TRUE(services().social().isLoggedIn());
    int lines = 0;
    for (const auto& l : Log::lines())
        lines += l.level == LogLevel::Error && l.text.find("is not a plain id") != std::string::npos;
    // Exactly one line over all the frames up to the title: the refusal is not repeated frame
    // after frame.
    EXPECT_EQ(lines, 1);
    ASSERT_TRUE(FacebookLogin::Instance);
    EXPECT_EQ(FacebookLogin::Instance->fb_image.texture, nullptr);
}

TEST_F(ServiceCallers, TheManagersLiveFromTheSplashAndALaterOneNeverReplacesThem) {
    toTitle();
    GooglePlayManager* gp = GooglePlayManager::Instance.get();
    FacebookLogin* fb = FacebookLogin::Instance.get();
    ASSERT_TRUE(gp && fb);
    // Loading a second scene that brings its own managers tests both things at once: the splash's
    // pair must outlive the scene change, and the newcomers must not take over Instance.
    ASSERT_TRUE(tw.loadText(R"({"objects": [
        {"name": "GooglePlayManager", "behaviours": [{"class": "GooglePlayManager"}]},
        {"name": "FacebookLogin", "behaviours": [{"class": "FacebookLogin"}]}]})"))
        << tw.lastError();
    tw.frames(2);
    EXPECT_EQ(GooglePlayManager::Instance.get(), gp);
    EXPECT_EQ(FacebookLogin::Instance.get(), fb);
    // Each class starts with the splash's one and gains one from the new scene. The game-services
    // managers stay at 1 + 1 = 2, while the social login drops back to 1.
    int managers = 0, logins = 0;
    tw->forEachObject([&](GameObject& o) {
        managers += o.get<GooglePlayManager>() != nullptr;
        logins += o.get<FacebookLogin>() != nullptr;
    });
    EXPECT_EQ(managers, 2) << "a later manager is kept too, but is not Instance";
    EXPECT_EQ(logins, 1) << "a later social login removes itself";
}

TEST_F(ServiceCallers, LogoutFromTheGamesPlatformIsAskedAndNeitherAnswerActs) {
    toTitle();
    GooglePlayManager& gp = *GooglePlayManager::Instance;
    // The first call signs in, which needs the 0.6 s (36 frames) to complete; the same call made
    // while signed in opens the dialog instead.
    gp.GoogleLogin();
    tw.advance(0.6);
    ASSERT_TRUE(services().gameServices().isSignedIn());
    EXPECT_EQ(SavedKeys::GoogleLogin.get(), 1);
    for (bool yes : {true, false}) {
        gp.GoogleLogin();
        // A size of one on the second pass also shows that the first answer closed its dialog.
        ASSERT_EQ(Device::popups().size(), 1u);
        EXPECT_EQ(Device::popups().front().title, "Google Play Games");
        Device::answerPopup(Device::popups().front().id, yes);
        tw.frames(2);
        EXPECT_TRUE(services().gameServices().isSignedIn()) << yes;
        EXPECT_EQ(SavedKeys::GoogleLogin.get(), 1);
    }
}

TEST_F(ServiceCallers, ScenesWithoutTheManagersDoNothingButSaySo) {
    // The title alone: no splash ran, so neither manager exists.
    ASSERT_TRUE(tw.loadScene("TitleScence")) << tw.lastError();
    tw.frames(2);
    // Instance is static, so this also requires that managers from an earlier test's world no
    // longer count.
    ASSERT_FALSE(GooglePlayManager::Instance);
    ASSERT_FALSE(FacebookLogin::Instance);
    // The lookup gives null for an unknown path and its result is used at once, so both paths must
    // match the title scene.
    tw.get<GooglePlayButton>("/UI/TitleMenu/Top_player")->ShowLeaderBoardUI();
    tw.get<GooglePlayButton>("/UI/TitleMenu/Achive")->ShowAchievementsUI();
    // A full second gives an overlay that opens late the time to show up before its absence is
    // checked.
    tw.advance(1);
    EXPECT_FALSE(Overlays::of(tw.world()).any());
    EXPECT_TRUE(tw.logged("no game-services manager is running"));
}

}  // namespace
