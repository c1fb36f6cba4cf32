// What the engine draws over the game: native-style popups (a message, a yes/no
// dialog), full-screen ads with a countdown, and the services' own screens
// (achievements, leaderboard, share). A stack: the top one takes every pointer
// press; while any is up the game gets no input. Ads and services screens are
// full-screen and stop the World (haltsWorld); popups do not.
//
// The main loop drives it in real time (update), asks haltsWorld() before it
// ticks the World, and feeds it pointer presses and script presses by button
// name ("overlay/Close", "overlay/Yes", "overlay/No"). Button callbacks are
// never run inside press(): they go through the main-thread queue, so the game
// hears of them at step 1 of the next frame the World runs.
// A renderer draws what onScreen()/at() list: texts, buttons and their rectangles
// in screen pixels from the top-left, y down.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WorldModule.h"

namespace zel {

enum class OverlayKind { Message, Dialog, Ad, Screen };

// Pixels from the top-left of the screen, y down (GUI rectangles).
struct OverlayRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct OverlayButton {
    std::string name;   // "overlay/Close", "overlay/Yes" or "overlay/No"
    std::string label;  // what the button reads
    OverlayRect rect;
};

// One overlay as a renderer needs it.
struct Overlay {
    int id = 0;
    OverlayKind kind = OverlayKind::Message;
    bool fullScreen = false;
    std::string title;
    std::string text;
    std::string link;                // a dialog's optional link; empty when none
    std::vector<std::string> lines;  // rows of a services screen
    double countdown = 0;            // seconds left on an ad's countdown; 0 once run out
    bool rewarded = false;           // an ad whose countdown earns a reward (else it only counts down)
    OverlayRect panel;
    std::vector<OverlayButton> buttons;
};

// What to put on screen. Buttons are given by name and label; layout is ours.
struct OverlaySpec {
    OverlayKind kind = OverlayKind::Message;
    std::string title;
    std::string text;
    std::string link;
    std::vector<std::string> lines;
    double countdown = 0;
    std::vector<std::pair<std::string, std::string>> buttons;  // name, label
    bool rewarded = false;  // the countdown earns a reward (else it only counts down)
};

class Overlays final : public WorldModule {
public:
    using Post = std::function<void(std::function<void()>)>;
    using ButtonHandler = std::function<void(const std::string& button)>;

    static constexpr const char* kClose = "overlay/Close";
    static constexpr const char* kYes = "overlay/Yes";
    static constexpr const char* kNo = "overlay/No";

    // post: the main-thread queue (World::post) that carries every callback.
    explicit Overlays(Post post);
    ~Overlays() override;

    // The world's overlays (installEngineModules installs them).
    static Overlays& of(World& world);

    // Screen size in pixels; lays out every overlay again.
    void setScreenSize(int width, int height);

    // A message with one dismiss button (overlay/Close).
    int showMessage(std::string title, std::string text, std::function<void()> closed = {});
    // A yes/no dialog (overlay/Yes, overlay/No); link may be empty.
    int showDialog(std::string title, std::string message, std::string yesLabel, std::string noLabel, std::string link,
                   std::function<void(bool yes)> answered = {});
    // Any overlay. onButton hears which button closed it; countdownDone fires once
    // when a countdown runs out while the overlay is still up.
    int push(OverlaySpec spec, ButtonHandler onButton = {}, std::function<void()> countdownDone = {});

    // Real time passes for countdowns (called every real frame, also while halted).
    void update(double realDt);

    // Presses a button of the top overlay by name; false when it has none so named.
    bool press(const std::string& button);
    // The platform's back key: the top overlay's Close, else its No.
    bool back();
    // Takes an overlay off the screen without any of its callbacks (it was
    // answered some other way). False if it is not up.
    bool dismiss(int id);
    // Pointer in input coordinates (pixels from the bottom-left, y up). True when
    // the overlays took it: always while one is up, and for the release of a
    // pointer that went down on one. A press is down and up on the same button.
    bool pointerDown(double x, double y);
    bool pointerUp(double x, double y);

    bool any() const { return !entries_.empty(); }
    bool takesInput() const { return any() || pointerHeld_; }
    // A full-screen overlay (ad, services screen) is up: the World must not tick.
    bool haltsWorld() const;
    // True once after the last full-screen overlay closed: the main loop caps the
    // next frame's dt.
    bool takeResumed();

    std::size_t count() const { return entries_.size(); }
    // Bottom to top.
    const Overlay& at(std::size_t i) const { return entries_[i].view; }
    const Overlay* top() const { return entries_.empty() ? nullptr : &entries_.back().view; }
    const Overlay* find(int id) const;

private:
    struct Entry {
        Overlay view;
        ButtonHandler onButton;
        std::function<void()> countdownDone;
    };
    void layout(Overlay& o) const;
    void closeTop(const std::string& button);
    void deliver(std::function<void()> fn);

    Post post_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<Entry> entries_;
    int width_ = 540;
    int height_ = 960;
    int nextId_ = 1;
    bool resumed_ = false;
    bool pointerHeld_ = false;  // the held pointer went down on an overlay
    int downOverlay_ = 0;
    std::string downButton_;
};

}  // namespace zel
