// The daily reward panel: five day buttons ("Day1" to "Day5") and "BackBtn".
// Releasing today's day while today's coins are unclaimed claims them through
// the scene's DailyMissionScript (its Instance) and returns to `menu`; any
// other release only refreshes the day labels. Back and Escape return to `menu`.
#pragma once

#include <string>
#include <vector>

#include "menus/MenuPicker.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zel {
class Camera;
class MeshRenderer;
}  // namespace zel

class DailyRewardMenu final : public zel::Behaviour {
public:
    static inline zel::Ref<DailyRewardMenu> Instance;  // set when the panel first becomes active

    zel::Ref<zel::Camera> Cam;
    std::string hitObjName;                // the last picked name
    zel::Ref<zel::GameObject> menu;        // the panel to return to
    zel::Ref<zel::GameObject> rewardMenu;  // this panel
    zel::Ref<zel::MeshRenderer> Day1_Reward, Day2_Reward, Day3_Reward, Day4_Reward, Day5_Reward;
    zel::Ref<zel::MeshRenderer> backButton;                   // "BackBtn"
    std::vector<std::string> Day_RewardTexture, BackTexture;  // [0] normal, [1] pressed

    static void describe(zel::ClassInfo<DailyRewardMenu>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFirstActive() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);

private:
    MenuPicker::Row pickerRow();
    void back();
    static int dayOf(const std::string& name);

    bool isDrag = false;
    LazyMenuPicker picker_{*this, &DailyRewardMenu::pickerRow};
};
