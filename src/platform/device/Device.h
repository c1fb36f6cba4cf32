// The device the game runs on, for the whole process: the local date, network
// reachability, popups, vibration and opening links. Each piece sits behind an
// interface the runner or a test installs; reset() puts back the defaults (the
// system date and network, recording popups and links, a logging vibrator).
// The runner applies --date and --offline; scripts may change both at run time.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DateSource.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/NetworkStatus.h"
#include "platform/device/Popups.h"
#include "platform/device/Vibrator.h"

namespace zel {

class Device {
public:
    static Date localDate();
    // From now on the local date is this one (a FixedDateSource).
    static void setLocalDate(Date date);

    static bool networkReachable();
    // From now on reachability is this answer (a FixedNetworkStatus).
    static void setNetworkReachable(bool reachable);

    // A message with one dismiss button. Returns the popup's id.
    static int showMessage(std::string title, std::string text, std::string button);
    // A yes/no dialog; callback(yes) runs when it is answered. A non-empty link
    // is opened (as openLink) when yes is pressed, before the callback.
    static int showDialog(std::string title, std::string message, std::string yesLabel, std::string noLabel,
                          std::string link, std::function<void(bool yes)> callback);
    // The popups on screen, oldest first.
    static const std::vector<Popup>& popups();
    // Presses a popup's button (yes = its first button). False if it is not open.
    static bool answerPopup(int id, bool yes);

    static void vibrate(int milliseconds);

    // Only http and https links are opened; anything else logs an error and
    // returns false.
    static bool openLink(std::string_view url);
    static bool isWebLink(std::string_view url);

    static void install(std::unique_ptr<DateSource> source);
    static void install(std::unique_ptr<NetworkStatus> status);
    static void install(std::unique_ptr<PopupHost> host);
    static void install(std::unique_ptr<Vibrator> vibrator);
    static void install(std::unique_ptr<LinkOpener> opener);
    static void reset();
};

}  // namespace zel
