// The local ad network and its two ad handles. Both formats share the load and
// show paths below; they differ in their overlay and the rewarded one's reward.
#include "platform/sdk/LocalAds.h"

#include <cstdint>
#include <utility>

#include "platform/device/Overlays.h"
#include "platform/sdk/ServiceQueue.h"

namespace zel {

namespace {

// Where an ad handle is in its life. Changed only on the main thread.
struct AdSlot {
    // Set when a load is filled; cleared by a newer load, a show that fails with code 0, the
    // opening event or destroy().
    bool loaded = false;
    // Set as soon as show() is accepted and cleared by the overlay's close callback, so canShow
    // refuses a second show in between.
    bool showing = false;
    // Once set it stays set; queued callbacks test it again when they run, since destroy() may
    // come after they were posted.
    bool destroyed = false;
    std::uint64_t loadSerial = 0;  // a newer load makes an older one's answer void
    std::vector<std::string> keywords;
};

// {"cars", "games"} gives "cars, games"; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

// The answer a load gets, checked when it arrives; empty message = filled.
AdError loadOutcome(LocalAds& net, const std::string& unit) {
    const AdsSettings& s = net.settings();
    // The first test that applies decides, so an empty ad unit answers 1 even when the network is
    // also down.
    if (unit.empty()) return {1, "Invalid request: empty ad unit id"};
    if (!net.reachable()) return {2, "Network error: no connection"};
    if (s.loadFails) return {0, "Internal error"};
    if (!s.fill) return {3, "No fill"};
    // The default code is 0, the same as an internal error, so callers must test the message and
    // not the code.
    return {};
}

// The queued answer holds self, and the slot is a member of that ad, so the slot reference stays
// valid even if the game drops its handle before the latency has passed.
template <class Ad>
void startLoad(LocalAds& net, const std::shared_ptr<Ad>& self, AdSlot& slot, const char* format,
               const AdRequest& request) {
    if (slot.destroyed) return;
    net.record({format, self->adUnitId(), request.keywords});
    slot.loaded = false;
    slot.keywords = request.keywords;
    // With two loads in a row the first captures 1 and the second 2; when the first answer arrives
    // the slot holds 2, so it is dropped without an event and only the second load is answered.
    const std::uint64_t serial = ++slot.loadSerial;
    net.queue().after(net.settings().loadLatency, [&net, self, &slot, serial] {
        if (slot.destroyed || slot.loadSerial != serial) return;
        AdError e = loadOutcome(net, self->adUnitId());
        if (e.message.empty()) {
            slot.loaded = true;
            self->loaded.raise();
        } else {
            self->failedToLoad.raise(e);
        }
    });
}

// False (with failedToShow queued) when the ad cannot be shown now.
template <class Ad>
bool canShow(LocalAds& net, const std::shared_ptr<Ad>& self, AdSlot& slot) {
    if (slot.destroyed) return false;
    AdError e;
    // Code 4 refusals leave the ad as it was, so a loaded one can still be shown later; only the
    // code 0 failure below clears it.
    if (slot.showing) e = {4, "The ad is already showing"};
    else if (!slot.loaded) e = {4, "The ad is not ready to be shown"};
    else if (net.settings().showFails) e = {0, "Internal error: the ad could not be shown"};
    if (e.message.empty()) return true;
    if (e.code == 0) slot.loaded = false;  // a failed show uses the ad up
    // Posted rather than raised here, so the handler does not run inside the caller's show().
    net.queue().postNow([self, &slot, e] {
        if (!slot.destroyed) self->failedToShow.raise(e);
    });
    return false;
}

// Keywords {"games"} on a rewarded ad give "Local ad network: rewarded ad about games"; without
// keywords the text ends at "ad".
template <class Ad>
OverlaySpec adOverlay(const std::shared_ptr<Ad>& self, const AdSlot& slot, const char* what, double seconds) {
    OverlaySpec spec;
    spec.kind = OverlayKind::Ad;
    spec.title = "Advertisement";
    spec.text = std::string("Local ad network: ") + what + " ad";
    if (!slot.keywords.empty()) spec.text += " about " + joined(slot.keywords);
    spec.lines = {"Ad unit " + self->adUnitId()};
    spec.countdown = seconds;
    spec.buttons = {{Overlays::kClose, "Close"}};
    return spec;
}

// The opening event, raised when the ad has taken the screen.
template <class Ad>
void announceOpening(LocalAds& net, const std::shared_ptr<Ad>& self, AdSlot& slot) {
    // Set at once, while loaded stays true until the opening event runs; without this a second
    // show() before that event would pass canShow.
    slot.showing = true;
    net.queue().postNow([self, &slot] {
        slot.loaded = false;
        if (!slot.destroyed) self->opening.raise();
    });
}

// The callbacks keep the ad alive through shared_from_this, so it must be owned by a shared_ptr,
// as createRewardedAd makes it.
class LocalRewardedAd final : public RewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
public:
    LocalRewardedAd(LocalAds& net, std::string unit) : net_(net), unit_(std::move(unit)) {}
    void load(const AdRequest& request) override { startLoad(net_, shared_from_this(), slot_, "rewarded", request); }
    bool isLoaded() const override { return slot_.loaded; }
    const std::string& adUnitId() const override { return unit_; }

    void show() override {
        auto self = shared_from_this();
        if (!canShow(net_, self, slot_)) return;
        announceOpening(net_, self, slot_);
        const AdsSettings& s = net_.settings();
        AdReward reward{s.rewardType, s.rewardedAmount};
        OverlaySpec spec = adOverlay(self, slot_, "rewarded", s.rewardedSeconds);
        spec.rewarded = true;
        // The first callback runs on closing and the second when the reward is earned; both hold
        // self, so a dropped handle can still raise its events.
        net_.overlays().push(
            std::move(spec),
            [self](const std::string&) {
                // Cleared before the event, so a closed handler finds the ad no longer showing.
                self->slot_.showing = false;
                self->closed.raise();
            },
            [self, reward] { self->userEarnedReward.raise(reward); });
    }

private:
    LocalAds& net_;
    std::string unit_;
    AdSlot slot_;
};

class LocalInterstitialAd final : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitialAd> {
public:
    LocalInterstitialAd(LocalAds& net, std::string unit) : net_(net), unit_(std::move(unit)) {}
    void load(const AdRequest& request) override {
        startLoad(net_, shared_from_this(), slot_, "interstitial", request);
    }
    bool isLoaded() const override { return slot_.loaded && !slot_.destroyed; }
    const std::string& adUnitId() const override { return unit_; }
    // An overlay already on screen is not taken down here; its close callback still clears showing
    // but raises nothing.
    void destroy() override {
        slot_.destroyed = true;
        slot_.loaded = false;
    }

    void show() override {
        auto self = shared_from_this();
        if (!canShow(net_, self, slot_)) return;
        announceOpening(net_, self, slot_);
        net_.overlays().push(adOverlay(self, slot_, "interstitial", net_.settings().interstitialSeconds),
                             [self](const std::string&) {
                                 self->slot_.showing = false;
                                 if (!self->slot_.destroyed) self->closed.raise();
                             });
    }

private:
    LocalAds& net_;
    std::string unit_;
    AdSlot slot_;
};

}  // namespace

LocalAds::LocalAds(const AdsSettings& settings, ServiceQueue& queue, Overlays& overlays,
                   std::function<bool()> reachable)
    : settings_(settings), queue_(queue), overlays_(overlays), reachable_(std::move(reachable)) {
    // Calling an empty std::function throws, so with no test given the network counts as
    // reachable.
    if (!reachable_) reachable_ = [] { return true; };
}

LocalAds::~LocalAds() = default;

void LocalAds::initialize(std::function<void(const AdsInitStatus&)> done) {
    queue_.after(settings_.initLatency, [this, done = std::move(done)] {
        // Read when the answer is due, not when initialize was called. Being offline still
        // completes the initialisation; only the adapter's ready flag and description tell the
        // difference.
        const bool online = reachable_();
        AdsInitStatus status{{{"LocalAdNetwork", online, online ? "Ready" : "Waiting for a network connection"}}};
        initialized_ = true;
        if (done) done(status);
    });
}

std::shared_ptr<RewardedAd> LocalAds::createRewardedAd(const std::string& adUnitId) {
    // The handle keeps a reference to this network for its settings, queue and overlays.
    return std::make_shared<LocalRewardedAd>(*this, adUnitId);
}

std::shared_ptr<InterstitialAd> LocalAds::createInterstitialAd(const std::string& adUnitId) {
    return std::make_shared<LocalInterstitialAd>(*this, adUnitId);
}

}  // namespace zel
