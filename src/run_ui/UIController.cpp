// The flat buttons' router and the page table.
#include "run_ui/UIController.h"

#include <array>
#include <string_view>

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace zel;

namespace {
// Every UGUIMenus value: the table has a slot for each, numbered by position.
constexpr std::array kPages = {UGUIMenus::MainMenu,     UGUIMenus::PauseMenu,        UGUIMenus::GameOverMenu,
                               UGUIMenus::StatsMenu,    UGUIMenus::SettingsMenu,     UGUIMenus::HudMenu,
                               UGUIMenus::ContinueMenu, UGUIMenus::DailyMissionMenu, UGUIMenus::ShopCostumes,
                               UGUIMenus::ShopPowerups};

// The names the router knows; none has an action yet.
constexpr std::string_view kKnownButtons[] = {
    "PLAY",     "PAUSE", "RESUME", "RETRY",      "GAMEOVERRETRY", "CONTINUE",    "DIE",        "MENU",
    "SETTINGS", "SHOP",  "POWERS", "CHARECTERS", "DAILYMISSION",  "ACHIVEMENTS", "MORE_GAMES", "INFO"};
}  // namespace

void UIController::describe(ClassInfo<UIController>& info) {
    STATIC(info, UIController, Instance);
    FIELD(info, UIController, mainMenu);
    FIELD(info, UIController, pauseMenu);
    FIELD(info, UIController, gameoverMenu);
    STATE(info, UIController, GamePages);
    STATE(info, UIController, pagesCount);
    METHOD(info, UIController, ButtonClicked);
    METHOD(info, UIController, ActivateMenu);
}

void UIController::onFirstActive() {
    Instance = this;
    pagesCount = static_cast<std::int32_t>(kPages.size());
    GamePages.assign(kPages.size(), {});
    GamePages[0] = mainMenu;
    GamePages[1] = pauseMenu;
    GamePages[2] = gameoverMenu;
}

void UIController::ButtonClicked(std::string name) {
    for (std::string_view known : kKnownButtons)
        if (name == known) return;
    Log::debug("No Action");
}

// The index is a slot number: it equals the UGUIMenus value for the three
// pages that exist, and the slots after them are empty, so any index of 3 or
// more hides all three.
void UIController::ActivateMenu(int index) {
    for (int k = 0; k < static_cast<int>(GamePages.size()); ++k)
        if (GameObject* page = GamePages[k].get()) page->setActive(k == index);
}
