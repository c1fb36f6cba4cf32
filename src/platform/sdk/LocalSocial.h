// The local social network. It logs in as the account named in the settings
// and keeps the session in a file of the data folder, so a later run starts
// logged in until logOut. A graph read of "/{id}/picture" answers with an avatar
// drawn from the id; "/{id}" or "/me" answers with the profile as JSON. A login
// while logged out is a full-screen screen (Continue / Cancel). A share
// is a full-screen screen (Post / Cancel) that covers the game; a posted share
// is appended to shares.jsonl in the data folder. Requests fail when not
// initialised, without a network, or by the settings' failure switches.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/Social.h"

namespace zel {

class Overlays;
class ServiceQueue;

class LocalSocial final : public Social {
public:
    static constexpr const char* kSessionFile = "social_session.json";
    static constexpr const char* kSharesFile = "shares.jsonl";

    // dataDir: where the session and the shares are kept (empty: nowhere).
    LocalSocial(const SocialSettings& settings, ServiceQueue& queue, Overlays& overlays,
                std::function<bool()> reachable, std::string dataDir);
    ~LocalSocial() override;

    void initialize(std::function<void()> initialised, std::function<void(bool)> gameShown) override;
    bool isInitialized() const override { return initialized_; }
    void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> done) override;
    void logOut() override;
    bool isLoggedIn() const override { return session_.has_value(); }
    std::string userId() const override { return session_ ? session_->userId : std::string(); }
    void graphGet(const std::string& path, std::function<void(const GraphResult&)> done) override;
    void shareLink(const ShareContent& content, std::function<void(const ShareResult&)> done) override;

    // A square identicon-style avatar, the same for the same seed.
    static RgbaImage makeAvatar(const std::string& seed, int size);

private:
    struct Session {
        std::string userId;
        std::string accessToken;
        std::vector<std::string> permissions;
    };
    std::string accountId() const;
    std::string unavailable() const;  // why a request cannot be served now, or empty
    LoginResult logInNow(const std::vector<std::string>& permissions);
    // The login screen (Cancel / Continue) that covers the game until answered.
    void askToLogIn(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> done);
    GraphResult graphNow(const std::string& path) const;
    ShareResult postShare(const ShareContent& content);
    void loadSession();
    void saveSession() const;
    std::string file(const char* name) const;

    SocialSettings settings_;
    ServiceQueue& queue_;
    Overlays& overlays_;
    std::function<bool()> reachable_;
    std::string dataDir_;
    std::function<void(bool)> gameShown_;
    std::optional<Session> session_;
    bool initialized_ = false;
};

}  // namespace zel
