// Device popups on the overlay stack.
#include "platform/device/OverlayPopups.h"

#include <memory>

#include "platform/device/Device.h"
#include "platform/device/Overlays.h"

namespace zel {

namespace {
OverlayPopups* gLive = nullptr;
}

OverlayPopups::OverlayPopups(Overlays& overlays) : overlays_(&overlays) { gLive = this; }
OverlayPopups::~OverlayPopups() {
    if (gLive == this) gLive = nullptr;
}

void OverlayPopups::overlaysGone(const Overlays& overlays) {
    if (gLive && gLive->overlays_ == &overlays) gLive->overlays_ = nullptr;
}

int OverlayPopups::show(Popup p) {
    if (!overlays_) {
        p.id = nextId_++;
        open_.push_back(std::move(p));
        return open_.back().id;
    }
    // The overlay's buttons answer through the Device, so the link rule and the
    // callback run in one place whichever way the popup is answered. Callbacks
    // arrive through the main-thread queue, after show() has returned the id.
    auto id = std::make_shared<int>(0);
    if (p.kind == Popup::Kind::Message) {
        *id = overlays_->showMessage(p.title, p.text, [id] { Device::answerPopup(*id, true); });
    } else {
        *id = overlays_->showDialog(p.title, p.text, p.yesLabel, p.noLabel, p.link,
                                    [id](bool yes) { Device::answerPopup(*id, yes); });
    }
    p.id = *id;
    open_.push_back(std::move(p));
    return *id;
}

bool OverlayPopups::close(int id, Popup& out) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->id != id) continue;
        out = std::move(*it);
        open_.erase(it);
        if (overlays_) overlays_->dismiss(id);  // already off the stack when its own button answered it
        return true;
    }
    return false;
}

}  // namespace zel
