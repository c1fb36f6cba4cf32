// The recording popup host.
#include "platform/device/Popups.h"

#include <algorithm>

namespace zel {

// Files each popup in two lists: show() numbers it and stores it in open_, with a callback-free
// copy in shown_; close() moves it out of open_ by id and leaves shown_ alone.
int RecordingPopups::show(Popup p) {
    p.id = nextId_++;
    Popup copy = p;
    copy.callback = nullptr;
    shown_.push_back(std::move(copy));
    open_.push_back(std::move(p));
    return open_.back().id;
}

bool RecordingPopups::close(int id, Popup& out) {
    auto it = std::find_if(open_.begin(), open_.end(), [id](const Popup& p) { return p.id == id; });
    if (it == open_.end()) return false;
    out = std::move(*it);
    open_.erase(it);
    return true;
}

}  // namespace zel
