// The device steps of scenario scripts.
#include "platform/app/DeviceSteps.h"

#include <string>

#include "platform/app/Scenario.h"
#include "platform/device/Device.h"

namespace zel {

namespace {

// Registers script steps that set or check the device's date, network state and popups. Handlers
// read their argument from s.words after the words of the step's own phrase, so it is words[1] for
// "network" and words[2] for "expect network". They return true on success, or put the reason in f
// and return false. They keep no state of their own: what a setting step changes is held by
// Device, where later expect steps read it. onlineWord also writes its output for a rejected word,
// so callers must test its result first.
bool onlineWord(const std::string& w, bool& online, std::string& f) {
    online = w == "online";
    if (online || w == "offline") return true;
    f = "expected online or offline, got " + w;
    return false;
}

// Passes if any open popup has exactly this title, wherever it stands in the list. Titles are
// collected along the way for the failure text: with A and B open the message ends in "A", "B",
// and with no popup it ends in none.
bool expectPopup(ScenarioContext&, const ScenarioStep& s, std::string& f) {
    std::string open;
    for (const Popup& p : Device::popups()) {
        if (p.title == s.words[2]) return true;
        open += (open.empty() ? "\"" : ", \"") + p.title + "\"";
    }
    f = "expected a popup titled \"" + s.words[2] + "\", saw " + (open.empty() ? "none" : open);
    return false;
}

// The top overlay of any kind (a popup, an ad, a services screen) by its
// title; "none" expects nothing on screen.
bool answerPopup(ScenarioContext&, const ScenarioStep& s, std::string& f) {
    // The word is checked before the screen, so a misspelt answer is reported as such even when no
    // popup is open.
    if (s.words[2] != "yes" && s.words[2] != "no") {
        f = "expected yes or no, got " + s.words[2];
        return false;
    }
    // Calling front() on an empty list is undefined, so this test must stay ahead of the answer
    // below.
    if (Device::popups().empty()) {
        f = "expected a popup on screen, saw none";
        return false;
    }
    // Only yes or no can reach this point, so comparing with yes alone is enough to make no the
    // false answer.
    Device::answerPopup(Device::popups().front().id, s.words[2] == "yes");
    return true;
}

}  // namespace

void addDeviceSteps() {
    Scenario::addStepKind("date", {2, 2, [](ScenarioContext&, const ScenarioStep& s, std::string& f) {
                                       auto d = Date::parse(s.words[1]);
                                       // A day that does not parse leaves the device's date as it
                                       // was, and the step fails.
                                       if (d) Device::setLocalDate(*d);
                                       else f = "expected a day that exists, as YYYY-MM-DD, got " + s.words[1];
                                       return d.has_value();
                                   }});
    Scenario::addStepKind("network", {2, 2, [](ScenarioContext&, const ScenarioStep& s, std::string& f) {
                                          bool online = false;
                                          // A rejected word returns before the device is touched,
                                          // with the message already filled in by onlineWord.
                                          if (!onlineWord(s.words[1], online, f)) return false;
                                          Device::setNetworkReachable(online);
                                          return true;
                                      }});
    // set date YYYY-MM-DD; set network on|off
    Scenario::addStepKind("set date", {3, 3, [](ScenarioContext&, const ScenarioStep& s, std::string& f) {
                                           auto d = Date::parse(s.words[2]);
                                           if (d) Device::setLocalDate(*d);
                                           else f = "expected a day that exists, as YYYY-MM-DD, got " + s.words[2];
                                           return d.has_value();
                                       }});
    Scenario::addStepKind("set network", {3, 3, [](ScenarioContext&, const ScenarioStep& s, std::string& f) {
                                              // This form takes on or off, not the online or
                                              // offline of the other network steps, so it does its
                                              // own check instead of calling onlineWord.
                                              if (s.words[2] != "on" && s.words[2] != "off") {
                                                  f = "expected on or off, got " + s.words[2];
                                                  return false;
                                              }
                                              Device::setNetworkReachable(s.words[2] == "on");
                                              return true;
                                          }});
    Scenario::addStepKind("expect date", {3, 3, [](ScenarioContext&, const ScenarioStep& s, std::string& f) {
                                              std::string seen = Device::localDate().toString();
                                              // Dates are compared as text, without parsing the
                                              // script's word, so it must be spelt just as
                                              // toString() spells it.
                                              if (seen == s.words[2]) return true;
                                              f = "expected the date " + s.words[2] + ", saw " + seen;
                                              return false;
                                          }});
    Scenario::addStepKind("expect network", {3, 3, [](ScenarioContext&, const ScenarioStep& s, std::string& f) {
                                                 bool online = false;
                                                 if (!onlineWord(s.words[2], online, f)) return false;
                                                 if (Device::networkReachable() == online) return true;
                                                 // Reached only when the two states differ, so the
                                                 // actual state is the opposite of the expected one:
                                                 // expecting online reports offline.
                                                 f = "expected the network " + s.words[2] + ", saw it " +
                                                     (online ? "offline" : "online");
                                                 return false;
                                             }});
    Scenario::addStepKind("expect popup", {3, 3, expectPopup});
    Scenario::addStepKind("expect popups", {3, 3, [](ScenarioContext&, const ScenarioStep& s, std::string& f) {
                                                std::string seen = std::to_string(Device::popups().size());
                                                // The count is compared as text: with two popups
                                                // open, 2 passes while 02 fails, and a word that is
                                                // not a number fails as an ordinary mismatch.
                                                if (seen == s.words[2]) return true;
                                                f = "expected " + s.words[2] + " popups on screen, saw " + seen;
                                                return false;
                                            }});
    Scenario::addStepKind("answer popup", {3, 3, answerPopup});
}

}  // namespace zel
