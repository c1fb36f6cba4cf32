// Popups the game shows: a message with one dismiss button, or a yes/no dialog
// with an optional link. They do not stop the World. The recording host keeps
// them as a list (what scripts and tests read, and what the overlay draws);
// a press on a button answers one by id.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zel {

struct Popup {
    enum class Kind { Message, Dialog };
    int id = 0;
    Kind kind = Kind::Message;
    std::string title;
    std::string text;
    std::string yesLabel;                    // a message's only button
    std::string noLabel;                     // dialogs only
    std::string link;                        // dialogs only, may be empty: opened when yes is pressed
    std::function<void(bool yes)> callback;  // dialogs only, may be empty
};

class PopupHost {
public:
    virtual ~PopupHost() = default;
    // Shows p (its id is assigned here) and returns the id.
    virtual int show(Popup p) = 0;
    // On screen now, oldest first.
    virtual const std::vector<Popup>& open() const = 0;
    // Takes the popup off the screen and returns it; false if no such popup is open.
    virtual bool close(int id, Popup& out) = 0;
};

class RecordingPopups final : public PopupHost {
public:
    int show(Popup p) override;
    const std::vector<Popup>& open() const override { return open_; }
    bool close(int id, Popup& out) override;

    // Every popup shown, closed or not (callbacks dropped), oldest first.
    const std::vector<Popup>& shown() const { return shown_; }

private:
    std::vector<Popup> open_;
    std::vector<Popup> shown_;
    int nextId_ = 1;
};

}  // namespace zel
