// The social network as the game uses it: initialise (with a callback for when
// the network's own screens cover or uncover the game), log in with read
// permissions, log out, the logged-in state and user id, a graph read of a path
// (a profile picture comes back as an image), and a link share. Every result
// carries error, cancelled and raw-result fields. Results arrive on the main
// thread at step 1 of a frame; state changes when its result is delivered.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zel {

// Pixels row by row from the top, 4 bytes each (red, green, blue, alpha).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

struct SocialResult {
    std::string error;  // empty when it worked
    bool cancelled = false;
    std::string rawResult;  // the network's answer as JSON text; empty when there was none
};

struct LoginResult : SocialResult {
    std::string userId;
    std::string accessToken;
    std::vector<std::string> grantedPermissions;
};

struct GraphResult : SocialResult {
    std::optional<RgbaImage> texture;  // set when the path names a picture
};

struct ShareResult : SocialResult {
    std::string postId;
};

struct ShareContent {
    std::string contentLink;
    std::string title;
    std::string description;
    std::string pictureLink;
};

class Social {
public:
    virtual ~Social() = default;
    // initialised: once the network is ready (a session kept from an earlier
    // run is restored by then). gameShown: false when the network's screens
    // cover the game, true when they are gone.
    virtual void initialize(std::function<void()> initialised, std::function<void(bool gameShown)> gameShown) = 0;
    virtual bool isInitialized() const = 0;
    virtual void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const LoginResult&)> done) = 0;
    // At once, as the network's own logout is.
    virtual void logOut() = 0;
    virtual bool isLoggedIn() const = 0;
    virtual std::string userId() const = 0;  // empty while logged out
    // A GET of the graph at `path`, e.g. "/{user id}/picture?type=large".
    virtual void graphGet(const std::string& path, std::function<void(const GraphResult&)> done) = 0;
    virtual void shareLink(const ShareContent& content, std::function<void(const ShareResult&)> done) = 0;
};

}  // namespace zel
