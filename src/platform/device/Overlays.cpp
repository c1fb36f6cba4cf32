// The overlay stack: layout, countdowns, presses by name and by pointer.
#include "platform/device/Overlays.h"

#include "platform/core/World.h"
#include "platform/device/OverlayPopups.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zel {

namespace {
int px(double v) { return static_cast<int>(std::lround(v)); }

bool isFullScreen(OverlayKind k) { return k == OverlayKind::Ad || k == OverlayKind::Screen; }
}  // namespace

Overlays::Overlays(Post post) : post_(std::move(post)) {}

// OverlayPopups holds a plain pointer to this object, so it must drop it here; popups shown later
// are then only recorded.
Overlays::~Overlays() { OverlayPopups::overlaysGone(*this); }

Overlays& Overlays::of(World& world) { return world.requireModule<Overlays>(); }

// Sizes are held at 1 or more, and open overlays are laid out again so that their button
// rectangles match the new screen.
void Overlays::setScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    for (auto& e : entries_) layout(e.view);
}

int Overlays::showMessage(std::string title, std::string text, std::function<void()> closed) {
    OverlaySpec s;
    s.kind = OverlayKind::Message;
    s.title = std::move(title);
    s.text = std::move(text);
    s.buttons = {{kClose, "OK"}};
    ButtonHandler h;
    // With no callback the handler stays empty, and closeTop then queues nothing.
    if (closed) h = [closed = std::move(closed)](const std::string&) { closed(); };
    return push(std::move(s), std::move(h));
}

int Overlays::showDialog(std::string title, std::string message, std::string yesLabel, std::string noLabel,
                         std::string link, std::function<void(bool)> answered) {
    OverlaySpec s;
    s.kind = OverlayKind::Dialog;
    s.title = std::move(title);
    s.text = std::move(message);
    s.link = std::move(link);
    // No on the left, Yes on the right, as phones place them.
    s.buttons = {{kNo, std::move(noLabel)}, {kYes, std::move(yesLabel)}};
    ButtonHandler h;
    // Only kYes answers true, so a dialog closed through back(), which presses kNo, answers false.
    if (answered) h = [answered = std::move(answered)](const std::string& b) { answered(b == kYes); };
    return push(std::move(s), std::move(h));
}

int Overlays::push(OverlaySpec spec, ButtonHandler onButton, std::function<void()> countdownDone) {
    Entry e;
    Overlay& o = e.view;
    o.id = nextId_++;
    o.kind = spec.kind;
    o.fullScreen = isFullScreen(spec.kind);
    o.title = std::move(spec.title);
    o.text = std::move(spec.text);
    o.link = std::move(spec.link);
    o.lines = std::move(spec.lines);
    o.countdown = std::max(0.0, spec.countdown);
    o.rewarded = spec.rewarded;
    for (auto& [name, label] : spec.buttons) o.buttons.push_back({std::move(name), std::move(label), {}});
    if (o.buttons.empty()) o.buttons.push_back({kClose, "Close", {}});  // never an overlay without a way out
    layout(o);
    e.onButton = std::move(onButton);
    e.countdownDone = std::move(countdownDone);
    entries_.push_back(std::move(e));
    return o.id;
}

// Sizes follow the screen width (540 px is the reference portrait width).
void Overlays::layout(Overlay& o) const {
    // At 540 x 960, s is 1, the margin m is 16 and a button is 64 high.
    const double s = width_ / 540.0;
    const int m = px(16 * s);
    const int bh = px(64 * s);
    if (o.fullScreen) {
        o.panel = {0, 0, width_, height_};
        if (o.buttons.size() == 1) {
            const int cs = px(72 * s);
            o.buttons[0].rect = {width_ - m - cs, m, cs, cs};
            return;
        }
    } else {
        const int pw = px(width_ * 0.84);
        // The height is capped so that a margin stays above and below on a low screen. At 540 x
        // 960 the panel is 454 x 300, placed at (43, 330).
        const int ph = std::min(height_ - 2 * m, px(300 * s));
        o.panel = {(width_ - pw) / 2, (height_ - ph) / 2, pw, ph};
        if (o.buttons.size() == 1) {
            const int bw = pw / 2;
            o.buttons[0].rect = {o.panel.x + (pw - bw) / 2, o.panel.y + ph - m - bh, bw, bh};
            return;
        }
    }
    // Two or more buttons share the bottom row of the panel.
    const int n = static_cast<int>(o.buttons.size());
    // n buttons need n + 1 margins. In the 454 px panel two buttons get (454 - 48) / 2 = 203 px
    // each, starting at x = 59 and 278.
    const int bw = (o.panel.width - (n + 1) * m) / n;
    for (int i = 0; i < n; ++i)
        o.buttons[i].rect = {o.panel.x + m + i * (bw + m), o.panel.y + o.panel.height - m - bh, bw, bh};
}

// Every overlay on the stack counts down, not just the top one. One pushed with a countdown of
// zero is skipped, so its countdownDone never runs.
void Overlays::update(double realDt) {
    for (auto& e : entries_) {
        if (e.view.countdown <= 0) continue;
        e.view.countdown -= realDt;
        // Sums of 1/60 s frames must end a 2 s countdown on frame 120, not 121.
        if (e.view.countdown < 1e-9) e.view.countdown = 0;
        // The exchange empties the stored callback as it is handed over, so it can be delivered
        // only once.
        if (e.view.countdown == 0 && e.countdownDone) deliver(std::exchange(e.countdownDone, {}));
    }
}

bool Overlays::press(const std::string& button) {
    if (entries_.empty()) return false;
    for (const auto& b : entries_.back().view.buttons) {
        if (b.name == button) {
            closeTop(button);
            return true;
        }
    }
    return false;
}

// Tries kClose, then kNo, and closes at most one overlay. If the top overlay has neither button it
// stays up and the result is false.
bool Overlays::back() { return press(kClose) || press(kNo); }

bool Overlays::pointerDown(double x, double y) {
    if (entries_.empty()) return false;
    const double gy = height_ - y;  // input y is up from the bottom; rectangles run down
    const Overlay& o = entries_.back().view;
    pointerHeld_ = true;
    // Remembers which overlay took the press, so that a release over a different one, pushed or
    // uncovered in between, presses nothing.
    downOverlay_ = o.id;
    downButton_.clear();
    for (const auto& b : o.buttons)
        if (b.rect.contains(x, gy)) downButton_ = b.name;
    // The press is taken even when it misses every button, so it does not reach what lies below.
    return true;
}

bool Overlays::pointerUp(double x, double y) {
    const bool held = pointerHeld_;
    pointerHeld_ = false;
    std::string button;
    button.swap(downButton_);
    // If the overlay was closed while the pointer was down, the release still belongs to that
    // press and is reported as taken.
    if (entries_.empty()) return held;
    const Overlay& o = entries_.back().view;
    if (held && o.id == downOverlay_ && !button.empty()) {
        const double gy = height_ - y;
        for (const auto& b : o.buttons)
            if (b.name == button && b.rect.contains(x, gy)) {
                closeTop(button);
                // closeTop has removed the entry that o and b refer to, so the loop must not go
                // on. The name passed to it is the local copy for the same reason.
                break;
            }
    }
    return true;
}

// Looks through the whole stack: a dialog on top of an ad leaves the world halted.
bool Overlays::haltsWorld() const {
    for (const auto& e : entries_)
        if (e.view.fullScreen) return true;
    return false;
}

bool Overlays::takeResumed() { return std::exchange(resumed_, false); }

// The pointer leads into entries_, so use it at once and don't keep it across a push or a close.
const Overlay* Overlays::find(int id) const {
    for (const auto& e : entries_)
        if (e.view.id == id) return &e.view;
    return nullptr;
}

// Needs a non-empty stack. The halt state is read before and after the pop, so resumed_ is set
// only when the last full-screen overlay goes. The entry is moved out first because its handler is
// still needed after the pop.
void Overlays::closeTop(const std::string& button) {
    const bool halted = haltsWorld();
    Entry e = std::move(entries_.back());
    entries_.pop_back();
    if (halted && !haltsWorld()) resumed_ = true;
    if (e.onButton) deliver([h = std::move(e.onButton), button] { h(button); });
}

// Removes an overlay at any depth without calling its handler. OverlayPopups::close relies on
// this: an answer given through the Device does not come back a second time as a button press.
bool Overlays::dismiss(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->view.id != id) continue;
        const bool halted = haltsWorld();
        entries_.erase(it);
        if (halted && !haltsWorld()) resumed_ = true;
        return true;
    }
    return false;
}

void Overlays::deliver(std::function<void()> fn) {
    // Without a post function the callback is dropped, not run on the spot.
    if (!post_) return;
    // Dropped if the overlays are gone before the queue runs it.
    post_([alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

}  // namespace zel
