// The local social network: session file, graph reads, avatars and shares.
#include "platform/sdk/LocalSocial.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/device/Overlays.h"
#include "platform/sdk/ServiceQueue.h"

namespace zel {

namespace {

// Each byte is XORed in before the multiply, and the unsigned product wraps modulo 2^64. Reading
// the text as unsigned char gives bytes of 128 and above the same value on every platform. Access
// tokens and avatars both come from this hash, so changing it changes them all.
std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Pads to 16 digits, so the result has a fixed width: 255 gives "00000000000000ff". The buffer
// holds those 16 and the terminator.
std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// "type=large" and friends, as the graph sizes its pictures.
int pictureSize(const std::string& query) {
    // "type=large" is tested first and wins if both appear; a query with neither, or an empty one,
    // gets 50.
    if (query.find("type=large") != std::string::npos) return 200;
    if (query.find("type=normal") != std::string::npos) return 100;
    return 50;
}

// Empty pieces are dropped, so leading, doubled and trailing slashes do not count: "/me/picture"
// and "me//picture/" both give {"me", "picture"}, and "/" gives an empty list.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

LocalSocial::LocalSocial(const SocialSettings& settings, ServiceQueue& queue, Overlays& overlays,
                         std::function<bool()> reachable, std::string dataDir)
    : settings_(settings),
      queue_(queue),
      overlays_(overlays),
      reachable_(std::move(reachable)),
      dataDir_(std::move(dataDir)) {
    // An empty function counts as always connected, so unavailable() can call reachable_ without
    // testing it.
    if (!reachable_) reachable_ = [] { return true; };
}

LocalSocial::~LocalSocial() = default;

// An empty data folder gives an empty path, which loadSession, saveSession and postShare take as
// "keep nothing on disk".
std::string LocalSocial::file(const char* name) const {
    return dataDir_.empty() ? std::string() : (std::filesystem::path(dataDir_) / name).string();
}

std::string LocalSocial::accountId() const { return settings_.userId.empty() ? "local-user" : settings_.userId; }

// Missing initialisation is reported before a missing network. The connection is asked about on
// each call, so the answer holds only for that moment and callers that wait must ask again.
std::string LocalSocial::unavailable() const {
    if (!initialized_) return "The social network is not initialised";
    if (!reachable_()) return "Network error: no connection";
    return {};
}

// gameShown is stored at once, replacing an earlier one, while the session is read and initialised
// called only after the latency. Until then unavailable() refuses requests.
void LocalSocial::initialize(std::function<void()> initialised, std::function<void(bool)> gameShown) {
    gameShown_ = std::move(gameShown);
    queue_.after(settings_.initLatency, [this, initialised = std::move(initialised)] {
        // Only the first completed initialisation reads the file; a repeated one must not put the
        // stored session over the one in memory.
        if (!initialized_) loadSession();
        initialized_ = true;
        if (initialised) initialised();
    });
}

// A missing file is the normal logged-out start and is not logged. Content that is not an object,
// has no userId or has a field of the wrong type is logged, and session_ stays empty.
void LocalSocial::loadSession() {
    std::string path = file(kSessionFile);
    if (path.empty() || !std::filesystem::exists(path)) return;
    std::ifstream in(path);
    // With exceptions turned off, bad JSON yields a discarded value, for which is_object() is
    // false, so it ends at the log line below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    try {
        // value() falls back to its default when a key is absent but throws when the key holds
        // another type, hence the catch. Only userId is required; the token and permissions may be
        // missing.
        if (j.is_object() && !j.value("userId", std::string()).empty()) {
            session_ = Session{j.value("userId", ""), j.value("accessToken", ""),
                               j.value("permissions", std::vector<std::string>{})};
            return;
        }
    } catch (const nlohmann::json::exception&) {}
    Log::error(path + ": not a social session; starting logged out");
}

// Makes the file match session_: no session removes it, otherwise it is rewritten whole. Call it
// after each change to session_.
void LocalSocial::saveSession() const {
    std::string path = file(kSessionFile);
    if (path.empty()) return;
    if (!session_) {
        // The error_code form keeps a file that is already gone, or cannot be removed, from
        // throwing.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return;
    }
    nlohmann::json j{
        {"userId", session_->userId}, {"accessToken", session_->accessToken}, {"permissions", session_->permissions}};
    std::ofstream(path, std::ios::trunc) << j.dump() << "\n";
}

void LocalSocial::logInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const LoginResult&)> done) {
    // The state is examined when the latency has passed, not when the login was asked for, so a
    // connection lost in between counts. The lambda is mutable so that done can be moved on to the
    // login screen.
    queue_.after(settings_.loginLatency, [this, permissions, done = std::move(done)]() mutable {
        // A player already logged in, and every failure, are answered at once;
        // otherwise the network asks the player on its own screen first.
        if (session_ || !unavailable().empty() || settings_.loginCancelled || settings_.loginFails) {
            LoginResult r = logInNow(permissions);
            if (done) done(r);
            return;
        }
        askToLogIn(permissions, std::move(done));
    });
}

void LocalSocial::askToLogIn(const std::vector<std::string>& permissions,
                             std::function<void(const LoginResult&)> done) {
    // One permission a row: the screen is as narrow as a phone.
    std::vector<std::string> rows{"Zelvorin asks for:"};
    for (const auto& p : permissions) rows.push_back("  " + p);
    OverlaySpec spec{OverlayKind::Screen,
                     "Log in",
                     settings_.userName.empty() ? accountId() : settings_.userName,
                     "",
                     rows,
                     0,
                     {{Overlays::kNo, "Cancel"}, {Overlays::kYes, "Continue"}}};
    // This already runs from a posted callback, so the game can be told directly, whereas
    // shareLink has to post the same call.
    if (gameShown_) gameShown_(false);
    overlays_.push(std::move(spec), [this, permissions, done = std::move(done)](const std::string& button) {
        LoginResult r;
        if (button == Overlays::kYes) {
            // logInNow tests availability again, since the network may have gone while the screen
            // was open.
            r = logInNow(permissions);
        } else {
            // Every answer but Continue counts as a cancel and leaves session_ and its file
            // unchanged.
            r.cancelled = true;
            r.rawResult = R"({"cancelled":true})";
        }
        if (gameShown_) gameShown_(true);
        if (done) done(r);
    });
}

// Outcomes are settled in a fixed order: unavailable, then loginCancelled, then loginFails. With
// both switches set the login is therefore reported as cancelled. A failure returns before
// session_ is touched.
LoginResult LocalSocial::logInNow(const std::vector<std::string>& permissions) {
    LoginResult r;
    r.error = unavailable();
    if (r.error.empty() && settings_.loginCancelled) {
        r.cancelled = true;
        r.rawResult = R"({"cancelled":true})";
        return r;
    }
    if (r.error.empty() && settings_.loginFails) r.error = "Login failed";
    if (!r.error.empty()) {
        r.rawResult = nlohmann::json{{"error", r.error}}.dump();
        return r;
    }
    // A player already logged in keeps the session and only gains permissions: holding {"a"} and
    // asking for {"a", "b"} leaves {"a", "b"}, without a duplicate.
    if (!session_) session_ = Session{accountId(), "", {}};
    for (const auto& p : permissions)
        if (std::find(session_->permissions.begin(), session_->permissions.end(), p) == session_->permissions.end())
            session_->permissions.push_back(p);
    // Derived from the user id and the permissions in their stored order, so the same grant gives
    // the same token in a later run and a new permission changes it. It must follow the merge
    // above and precede the save.
    session_->accessToken =
        "local-" + hex(fnv1a(session_->userId + "/" + nlohmann::json(session_->permissions).dump()));
    saveSession();
    r.userId = session_->userId;
    r.accessToken = session_->accessToken;
    r.grantedPermissions = session_->permissions;
    r.rawResult = nlohmann::json{{"user_id", r.userId},
                                 {"access_token", r.accessToken},
                                 {"granted_permissions", r.grantedPermissions},
                                 {"declined_permissions", nlohmann::json::array()}}
                      .dump();
    return r;
}

// The reset has to come first: saveSession deletes the file only when session_ is empty and would
// otherwise write it again.
void LocalSocial::logOut() {
    session_.reset();
    saveSession();
}

// The request is judged after the latency, so a logOut made meanwhile turns it into an error.
void LocalSocial::graphGet(const std::string& path, std::function<void(const GraphResult&)> done) {
    queue_.after(settings_.graphLatency, [this, path, done = std::move(done)] {
        GraphResult r = graphNow(path);
        if (done) done(r);
    });
}

// Each check runs only while r.error is empty, so the first problem found is the one reported.
GraphResult LocalSocial::graphNow(const std::string& path) const {
    GraphResult r;
    r.error = unavailable();
    if (r.error.empty() && !session_) r.error = "An active access token is needed for this request";
    if (r.error.empty() && settings_.graphFails) r.error = "Graph request failed";
    // "/me/picture?type=large" splits into the parts {"me", "picture"} and the query "type=large".
    // Without a '?', q is npos and substr(0, q) takes the whole path.
    const auto q = path.find('?');
    const std::string query = q == std::string::npos ? "" : path.substr(q + 1);
    std::vector<std::string> parts = splitPath(path.substr(0, q));
    if (r.error.empty() && (parts.empty() || parts.size() > 2 || (parts.size() == 2 && parts[1] != "picture")))
        r.error = "Unsupported graph path: " + path;
    if (!r.error.empty()) {
        r.rawResult = nlohmann::json{{"error", r.error}}.dump();
        return r;
    }
    // session_ is set here, because a missing session has already returned as an error. Replacing
    // "me" by the real id makes both spellings draw the same avatar.
    const std::string id = parts[0] == "me" ? session_->userId : parts[0];
    if (parts.size() == 1) {
        // Only the account's own name is known; another id gets an empty name.
        r.rawResult = nlohmann::json{{"id", id}, {"name", id == session_->userId ? settings_.userName : ""}}.dump();
        return r;
    }
    const int size = pictureSize(query);
    r.texture = makeAvatar(id, size);
    r.rawResult = nlohmann::json{{"width", size}, {"height", size}}.dump();
    return r;
}

void LocalSocial::shareLink(const ShareContent& content, std::function<void(const ShareResult&)> done) {
    if (std::string why = unavailable(); !why.empty()) {
        // Even an immediate refusal goes through the queue, so done is not called from inside
        // shareLink.
        queue_.after(0, [why, done = std::move(done)] {
            ShareResult r;
            r.error = why;
            r.rawResult = nlohmann::json{{"error", why}}.dump();
            if (done) done(r);
        });
        return;
    }
    OverlaySpec spec{OverlayKind::Screen,
                     "Share a link",
                     content.title,
                     "",
                     {content.description, content.contentLink, content.pictureLink},
                     0,
                     {{Overlays::kNo, "Cancel"}, {Overlays::kYes, "Post"}}};
    // The share screen covers the game until it is answered.
    queue_.postNow([this] {
        if (gameShown_) gameShown_(false);
    });
    overlays_.push(std::move(spec), [this, content, done = std::move(done)](const std::string& button) {
        ShareResult r;
        if (button == Overlays::kYes) {
            r = postShare(content);
        } else {
            r.cancelled = true;
            r.rawResult = R"({"cancelled":true})";
        }
        // The game is shown again before done runs, whichever button was pressed.
        if (gameShown_) gameShown_(true);
        if (done) done(r);
    });
}

// Needs no login: the post id is built from accountId(), not session_. The failure switch returns
// before the file is touched.
ShareResult LocalSocial::postShare(const ShareContent& content) {
    ShareResult r;
    if (settings_.shareFails) {
        r.error = "Share failed";
        r.rawResult = nlohmann::json{{"error", r.error}}.dump();
        return r;
    }
    std::string path = file(kSharesFile);
    int count = 0;
    if (!path.empty()) {
        std::ifstream in(path);
        // Non-empty lines are the earlier shares, so three of them make the next id end in "_4". A
        // missing file, or no data folder, counts as 0 and gives "_1".
        for (std::string line; std::getline(in, line);) count += !line.empty();
    }
    r.postId = accountId() + "_" + std::to_string(count + 1);
    nlohmann::json record{{"postId", r.postId},
                          {"contentLink", content.contentLink},
                          {"title", content.title},
                          {"description", content.description},
                          {"pictureLink", content.pictureLink}};
    // dump() without indentation escapes line breaks inside strings, so a record stays on one
    // line, which the count above relies on.
    if (!path.empty()) std::ofstream(path, std::ios::app) << record.dump() << "\n";
    r.rawResult = nlohmann::json{{"postId", r.postId}}.dump();
    return r;
}

RgbaImage LocalSocial::makeAvatar(const std::string& seed, int size) {
    size = std::max(size, 5);
    // The low 15 bits choose the cells and the bits from 40 up the colour, so the two do not share
    // bits. Each channel lands between 60 and 209.
    const std::uint64_t h = fnv1a(seed);
    // A colour from the hash, kept mid-bright so it reads on the light ground.
    const std::uint8_t fg[3] = {static_cast<std::uint8_t>(60 + (h >> 40) % 150),
                                static_cast<std::uint8_t>(60 + (h >> 48) % 150),
                                static_cast<std::uint8_t>(60 + (h >> 56) % 150)};
    // A size of 50 gives cells of 8 and a margin of 5, so the grid covers pixels 5 to 44 each way.
    const int cell = size / 6;
    const int margin = (size - 5 * cell) / 2;
    RgbaImage img{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int cx = (x - margin) / std::max(cell, 1);
            const int cy = (y - margin) / std::max(cell, 1);
            // The margin tests are needed because integer division rounds toward zero: a pixel
            // just left of the grid would otherwise get cx 0 and be painted as the first column.
            const bool inGrid = x >= margin && y >= margin && cx < 5 && cy < 5;
            // Five columns mirrored about the middle: 15 bits of the hash pick the cells.
            const int col = cx < 3 ? cx : 4 - cx;
            // Testing inGrid first keeps the shift within 0 to 14. In row 2, columns 0 and 4 both
            // read bit 6.
            const bool on = inGrid && ((h >> (cy * 3 + col)) & 1u);
            std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) p[c] = on ? fg[c] : 240;
            p[3] = 255;
        }
    }
    return img;
}

}  // namespace zel
