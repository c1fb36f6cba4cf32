// Demo menu actions.
#include "app/demo/DemoMenu.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/GuiEvent.h"
#include "platform/prefs/Prefs.h"

using namespace zel;

// Turns menu input into counters: presses of play and share arrive as named methods, drags as GUI
// events, and play also updates the label text and a saved total.
void DemoMenu::describe(ClassInfo<DemoMenu>& info) {
    FIELD(info, DemoMenu, text);
    STATE(info, DemoMenu, plays);
    STATE(info, DemoMenu, drags);
    STATE(info, DemoMenu, shares);
    METHOD(info, DemoMenu, onPlay);
    METHOD(info, DemoMenu, onShare);
}

void DemoMenu::onGuiEvent(const GuiEvent& e) {
    if (e.type == GuiEvent::Type::Drag) ++drags;
}

void DemoMenu::onPlay() {
    ++plays;
    text = "Plays: " + std::to_string(plays);
    // The saved total grows across runs while plays starts at 0 with each new menu, so the two can
    // differ.
    Prefs::setInt("DemoPlays", Prefs::getInt("DemoPlays") + 1);
}

void DemoMenu::onShare() {
    // An online action without the network shows the game's standard message.
    if (!Device::networkReachable()) {
        Device::showMessage("Network", "No Internet Access", "OK");
        return;
    }
    // Reached only with a network, so refused presses are not counted.
    ++shares;
    Log::debug("DemoMenu: shared");
}
