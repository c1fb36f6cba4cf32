// Whether the network can be reached: asked before showing anything that needs
// it (ads, leaderboards, shares). The system answer looks at the interfaces;
// --offline and scripts install a fixed answer.
#pragma once

namespace zel {

class NetworkStatus {
public:
    virtual ~NetworkStatus() = default;
    virtual bool reachable() const = 0;
};

// Reachable when a non-loopback interface is up and running with an address
// (sends nothing over the network).
class SystemNetworkStatus final : public NetworkStatus {
public:
    bool reachable() const override;
};

class FixedNetworkStatus final : public NetworkStatus {
public:
    explicit FixedNetworkStatus(bool reachable) : reachable_(reachable) {}
    bool reachable() const override { return reachable_; }
    void set(bool reachable) { reachable_ = reachable; }

private:
    bool reachable_;
};

}  // namespace zel
