// The popups of the Device drawn as the engine's overlays: a message or dialog
// shown through Device::showMessage/showDialog goes on the overlay stack, takes
// all input while up, and its overlay/Close, overlay/Yes and overlay/No buttons
// answer it (as Device::answerPopup does, link first, then the callback).
#pragma once

#include <vector>

#include "platform/device/Popups.h"

namespace zel {

class Overlays;

class OverlayPopups final : public PopupHost {
public:
    explicit OverlayPopups(Overlays& overlays);
    ~OverlayPopups() override;
    int show(Popup p) override;
    // The overlays are going (their World ends): from now on popups are only recorded.
    static void overlaysGone(const Overlays& overlays);
    const std::vector<Popup>& open() const override { return open_; }
    bool close(int id, Popup& out) override;

private:
    Overlays* overlays_;
    std::vector<Popup> open_;
    int nextId_ = 1000000;  // ids of popups recorded after the overlays went
};

}  // namespace zel
