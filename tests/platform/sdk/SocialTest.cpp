// The local social network: initialise, login and logout with the kept
// session, graph reads and avatars, and the share screen, for success, failure
// and no network.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "platform/sdk/LocalSocial.h"

using namespace zel;
using namespace zel::test;

namespace {

// The tests drive a LocalSocial on top of an SdkWorld: a helper starts a request, runs frames
// until its callback has come, and hands back what the callback stored. SetUp() makes the network
// object but does not initialise it, so a test calls init() before it expects requests to work.
// Settings and the online switch are the inputs; a test that changes a setting calls make() and
// init() again afterwards. The scratch folder belongs to the SdkWorld and outlives each make(), so
// a rebuilt object finds the files of the one before it, which is how a second run of the game is
// played.
const std::vector<std::string> kPermissions = {"public_profile", "email", "user_friends"};

// Members are destroyed in reverse order, so net goes before sw, whose queue, overlays and
// reachable function it was built with. Keep sw declared above net.
struct SocialFixture : ::testing::Test {
    SdkWorld sw;
    SocialSettings settings;
    std::unique_ptr<LocalSocial> net;
    std::vector<std::string> events;
    std::string answer = Overlays::kYes;

    void SetUp() override {
        settings.userId = "10000000000001";
        settings.userName = "Zelvorin Rider";
        make();
    }
    // The reset comes first because make_unique alone would build the new object while the old one
    // still lived on the same queue, overlays and folder.
    void make() {
        net.reset();
        net = std::make_unique<LocalSocial>(settings, sw.queue, sw.overlays, sw.reachable, sw.dir.path());
    }
    // Both callbacks write to the same list, so a test can check their order as well as their
    // number. At 1/60 s a frame, the half second is 30 frames.
    void init() {
        net->initialize([this] { events.push_back(net->isLoggedIn() ? "inited in" : "inited out"); },
                        [this](bool shown) { events.push_back(shown ? "game shown" : "game hidden"); });
        sw.advance(0.5);
    }
    // The callback writes into a local by reference, so it has to arrive before this returns: 36
    // frames pass first, then one more after the press. A login that ends without a screen skips
    // the press and keeps the result it already has.
    LoginResult login() {
        LoginResult out;
        net->logInWithReadPermissions(kPermissions, [&](const LoginResult& r) { out = r; });
        sw.advance(0.6);
        // The player answers the network's login screen.
        if (sw.overlays.any() && sw.overlays.top()->title == "Log in") sw.press(answer);
        return out;
    }
    // As in login(), the result is a local held by reference, and the 24 frames are the time the
    // read has to answer.
    GraphResult graph(const std::string& path) {
        GraphResult out;
        net->graphGet(path, [&](const GraphResult& r) { out = r; });
        sw.advance(0.4);
        return out;
    }
    ShareContent content() const {
        return {"https://zelvorin.example/store", "My Best Distance in Zelvorin", "I just ride 12 meters distance",
                "https://zelvorin.example/share.png"};
    }
};

TEST_F(SocialFixture, LoginIsKeptAcrossRunsUntilLogout) {
    LoginResult early = login();
    EXPECT_FALSE(early.error.empty()) << "nothing works before initialisation";

    init();
    EXPECT_EQ(events, std::vector<std::string>{"inited out"});
    EXPECT_TRUE(net->isInitialized());
    LoginResult r = login();
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(r.cancelled);
    ASSERT_FALSE(r.rawResult.empty());
    auto raw = nlohmann::json::parse(r.rawResult);
    EXPECT_EQ(raw["user_id"], "10000000000001");
    EXPECT_EQ(raw["granted_permissions"], nlohmann::json(kPermissions));
    EXPECT_EQ(r.accessToken, raw["access_token"]);
    EXPECT_TRUE(net->isLoggedIn());
    EXPECT_EQ(net->userId(), "10000000000001");

    // A new object on the same folder stands for the next start of the game. Clearing the events
    // lets the exact comparison below see this run alone.
    make();
    events.clear();
    EXPECT_FALSE(net->isLoggedIn()) << "the kept session comes back with initialisation";
    init();
    EXPECT_EQ(events, std::vector<std::string>{"inited in"});
    EXPECT_EQ(net->userId(), "10000000000001");

    net->logOut();
    EXPECT_FALSE(net->isLoggedIn()) << "logout is immediate";
    EXPECT_EQ(net->userId(), "");
    // One more restart shows that logout also removed what was stored, not just the state in
    // memory.
    make();
    events.clear();
    init();
    EXPECT_EQ(events, std::vector<std::string>{"inited out"});
}

TEST_F(SocialFixture, LoginFailuresAndCancelCarryTheirFields) {
    struct Case {
        const char* name;
        bool online, fails, cancelled;
        bool wantError, wantCancelled;
    };
    const Case cases[] = {
        {"no network", false, false, false, true, false},
        {"login fails", true, true, false, true, false},
        {"cancelled", true, false, true, false, true},
        {"cancelled on the login screen", true, false, false, false, true},
    };
    // The cases share one folder, and a login that wrongly succeeded would be restored by the next
    // init(). The logged-out checks at the end of the loop therefore guard the following case too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.loginFails = c.fails;
        settings.loginCancelled = c.cancelled;
        sw.online = c.online;
        // The answer is picked from the case's name: the last one contains "screen" and gets No,
        // the others Yes. Renaming a case can change what it tests.
        answer = std::string(c.name).find("screen") != std::string::npos ? Overlays::kNo : Overlays::kYes;
        make();
        init();
        LoginResult r = login();
        EXPECT_EQ(!r.error.empty(), c.wantError) << r.error;
        EXPECT_EQ(r.cancelled, c.wantCancelled);
        EXPECT_FALSE(r.rawResult.empty());
        EXPECT_FALSE(net->isLoggedIn());
        EXPECT_EQ(net->userId(), "");
    }
}

TEST_F(SocialFixture, TheProfilePictureIsAnAvatarImageOfTheUser) {
    init();
    GraphResult before = graph("/10000000000001/picture?type=large");
    EXPECT_FALSE(before.error.empty()) << "a graph read needs a login";
    EXPECT_FALSE(before.texture.has_value());

    login();
    GraphResult r = graph("/" + net->userId() + "/picture?type=large");
    EXPECT_TRUE(r.error.empty()) << r.error;
    // An ASSERT, since the next line dereferences the optional. The image is then 200 x 200 pixels
    // of 4 bytes, 160000 bytes in all.
    ASSERT_TRUE(r.texture.has_value());
    const RgbaImage& img = *r.texture;
    EXPECT_EQ(img.width, 200);
    EXPECT_EQ(img.height, 200);
    ASSERT_EQ(img.pixels.size(), 200u * 200u * 4u);
    std::size_t ground = 0;
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        EXPECT_EQ(img.pixels[i + 3], 255);
        // The comparison adds 1 for a pixel of the background grey 240, 240, 240. The count must
        // lie strictly between none and all 40000, so neither a blank nor a completely filled
        // picture passes.
        ground += img.pixels[i] == 240 && img.pixels[i + 1] == 240 && img.pixels[i + 2] == 240;
    }
    EXPECT_GT(ground, 0u);
    EXPECT_LT(ground, 200u * 200u) << "some cells are drawn";
    EXPECT_EQ(graph("/me/picture?type=large").texture->pixels, img.pixels) << "the same user, the same avatar";
    EXPECT_NE(LocalSocial::makeAvatar("someone else", 200).pixels, img.pixels);

    GraphResult me = graph("/me");
    EXPECT_FALSE(me.texture.has_value());
    EXPECT_EQ(nlohmann::json::parse(me.rawResult)["name"], "Zelvorin Rider");
    EXPECT_FALSE(graph("/me/friends/of/friends").error.empty());
    sw.online = false;
    EXPECT_FALSE(graph("/me/picture").error.empty());
    sw.online = true;
    // The login made above is restored by init() and the network is back, so the error can come
    // from nothing but the switch.
    settings.graphFails = true;
    make();
    init();
    EXPECT_FALSE(graph("/me/picture").error.empty());
}

TEST_F(SocialFixture, AShareIsAScreenThatCoversTheGameAndIsRecordedWhenPosted) {
    init();
    events.clear();
    std::vector<ShareResult> results;
    auto keep = [&](const ShareResult& r) { results.push_back(r); };

    net->shareLink(content(), keep);
    ASSERT_TRUE(sw.overlays.any());
    const Overlay& o = *sw.overlays.top();
    EXPECT_TRUE(o.fullScreen);
    EXPECT_EQ(o.text, "My Best Distance in Zelvorin");
    EXPECT_EQ(o.lines, (std::vector<std::string>{"I just ride 12 meters distance", "https://zelvorin.example/store",
                                                 "https://zelvorin.example/share.png"}));
    // A false return means the World did not tick: the full-screen share holds the game still,
    // while the same frame still runs the services.
    EXPECT_FALSE(sw.frame());
    EXPECT_TRUE(sw.press(Overlays::kYes));
    EXPECT_EQ(events, (std::vector<std::string>{"game hidden", "game shown"}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].error.empty());
    EXPECT_FALSE(results[0].cancelled);
    EXPECT_FALSE(results[0].postId.empty());
    auto lines = sw.dir.lines(LocalSocial::kSharesFile);
    ASSERT_EQ(lines.size(), 1u);
    auto rec = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(rec["contentLink"], "https://zelvorin.example/store");
    EXPECT_EQ(rec["title"], "My Best Distance in Zelvorin");
    EXPECT_EQ(rec["description"], "I just ride 12 meters distance");
    EXPECT_EQ(rec["pictureLink"], "https://zelvorin.example/share.png");
    EXPECT_EQ(rec["postId"], results[0].postId);

    // Declining is a result of its own, cancelled with an empty error. The file still has the one
    // line from the first share.
    net->shareLink(content(), keep);
    sw.press(Overlays::kNo);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].cancelled);
    EXPECT_TRUE(results[1].error.empty());
    EXPECT_EQ(sw.dir.lines(LocalSocial::kSharesFile).size(), 1u) << "a cancelled share is not recorded";
}

TEST_F(SocialFixture, AShareFailsWithoutANetworkOrByTheSwitch) {
    init();
    std::vector<ShareResult> results;
    auto keep = [&](const ShareResult& r) { results.push_back(r); };
    sw.online = false;
    net->shareLink(content(), keep);
    EXPECT_FALSE(sw.overlays.any()) << "offline no share screen comes up";
    // No button is pressed here; a single frame is enough to bring the offline error to the
    // callback.
    sw.frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].error.empty());

    sw.online = true;
    settings.shareFails = true;
    make();
    init();
    net->shareLink(content(), keep);
    // Saying Yes does not help when the switch is set: the result is an error and not a cancel,
    // and nothing is written to the shares file.
    sw.press(Overlays::kYes);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].error.empty());
    EXPECT_FALSE(results[1].cancelled);
    EXPECT_TRUE(sw.dir.lines(LocalSocial::kSharesFile).empty());
}

}  // namespace
