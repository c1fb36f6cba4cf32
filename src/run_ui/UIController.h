// A small router for flat screen buttons (ScreenButton): each button's
// ButtonScript forwards a click by its object's name, and the router knows a
// fixed set of names, none with an action yet; any other name logs
// "No Action". It also keeps a table of full-screen pages, one slot per
// UGUIMenus value, of which ActivateMenu shows exactly one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

enum class UGUIMenus : std::int32_t {
    MainMenu = 0,
    PauseMenu = 1,
    GameOverMenu = 2,
    StatsMenu = 3,
    SettingsMenu = 4,
    HudMenu = 5,
    ContinueMenu = 8,
    DailyMissionMenu = 9,
    ShopCostumes = 10,
    ShopPowerups = 11,
};

class UIController final : public zel::Behaviour {
public:
    static inline zel::Ref<UIController> Instance;  // set on its first frame

    zel::Ref<zel::GameObject> mainMenu, pauseMenu, gameoverMenu;

    static void describe(zel::ClassInfo<UIController>& info);
    void onFirstActive() override;

    void ButtonClicked(std::string name);
    // Shows the page in slot `index` and hides every other; empty slots are skipped.
    void ActivateMenu(int index);

private:
    std::vector<zel::Ref<zel::GameObject>> GamePages;
    std::int32_t pagesCount = 0;
};
