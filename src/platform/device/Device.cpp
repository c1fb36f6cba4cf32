// The device facade: the installed pieces and the link check.
#include "platform/device/Device.h"

#include "platform/core/Log.h"

namespace zel {

namespace {
// Forwards each static call to one of five replaceable pieces held in one process-wide state.
// Fixing the date or reachability replaces the piece installed before. No pointer is left empty,
// because a null install falls back to the default, so calls dereference without checking.
struct DeviceState {
    std::unique_ptr<DateSource> date;
    std::unique_ptr<NetworkStatus> network;
    std::unique_ptr<PopupHost> popups;
    std::unique_ptr<Vibrator> vibrator;
    std::unique_ptr<LinkOpener> links;
    DeviceState() { setDefaults(); }
    void setDefaults() {
        date = std::make_unique<SystemDateSource>();
        network = std::make_unique<SystemNetworkStatus>();
        popups = std::make_unique<RecordingPopups>();
        vibrator = std::make_unique<LogVibrator>();
        links = std::make_unique<RecordingLinkOpener>();
    }
};
// Built with the defaults on the first call, so no set-up has to come before using Device.
DeviceState& state() {
    static DeviceState s;
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

Date Device::localDate() { return state().date->today(); }
void Device::setLocalDate(Date date) { state().date = std::make_unique<FixedDateSource>(date); }

bool Device::networkReachable() { return state().network->reachable(); }
void Device::setNetworkReachable(bool reachable) { state().network = std::make_unique<FixedNetworkStatus>(reachable); }

int Device::showMessage(std::string title, std::string text, std::string button) {
    Popup p;
    p.kind = Popup::Kind::Message;
    p.title = std::move(title);
    p.text = std::move(text);
    p.yesLabel = std::move(button);
    return state().popups->show(std::move(p));
}

int Device::showDialog(std::string title, std::string message, std::string yesLabel, std::string noLabel,
                       std::string link, std::function<void(bool yes)> callback) {
    Popup p;
    p.kind = Popup::Kind::Dialog;
    p.title = std::move(title);
    p.text = std::move(message);
    p.yesLabel = std::move(yesLabel);
    p.noLabel = std::move(noLabel);
    p.link = std::move(link);
    p.callback = std::move(callback);
    return state().popups->show(std::move(p));
}

// Don't keep this reference across install or reset, which destroy the host that returned it.
const std::vector<Popup>& Device::popups() { return state().popups->open(); }

bool Device::answerPopup(int id, bool yes) {
    Popup p;
    if (!state().popups->close(id, p)) return false;
    // Closed first, so the callback may show the next popup.
    if (p.kind == Popup::Kind::Dialog) {
        // The result of openLink is ignored, so a refused link still lets the callback run with
        // yes.
        if (yes && !p.link.empty()) openLink(p.link);
        if (p.callback) p.callback(yes);
    }
    return true;
}

void Device::vibrate(int milliseconds) {
    // Zero and negative durations never reach the vibrator.
    if (milliseconds > 0) state().vibrator->vibrate(milliseconds);
}

bool Device::isWebLink(std::string_view url) {
    std::size_t rest = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (rest == 0 || rest == url.size() || url[rest] == '/') return false;  // no host
    // Without the cast, UTF-8 bytes would be negative where char is signed and be refused as
    // control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool Device::openLink(std::string_view url) {
    if (!isWebLink(url)) {
        Log::error("device: refused to open \"" + std::string(url) + "\" (only http and https links are opened)");
        return false;
    }
    state().links->open(std::string(url));
    return true;
}

// A null pointer brings back this piece's default. It must be a typed unique_ptr, as a bare
// nullptr fits every overload.
void Device::install(std::unique_ptr<DateSource> source) {
    state().date = source ? std::move(source) : std::make_unique<SystemDateSource>();
}
void Device::install(std::unique_ptr<NetworkStatus> status) {
    state().network = status ? std::move(status) : std::make_unique<SystemNetworkStatus>();
}
void Device::install(std::unique_ptr<PopupHost> host) {
    state().popups = host ? std::move(host) : std::make_unique<RecordingPopups>();
}
void Device::install(std::unique_ptr<Vibrator> vibrator) {
    state().vibrator = vibrator ? std::move(vibrator) : std::make_unique<LogVibrator>();
}
void Device::install(std::unique_ptr<LinkOpener> opener) {
    state().links = opener ? std::move(opener) : std::make_unique<RecordingLinkOpener>();
}

// Replaces all five pieces, so a fixed date or reachability ends and whatever the old pieces held
// is lost.
void Device::reset() { state().setDefaults(); }

}  // namespace zel
