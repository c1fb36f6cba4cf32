// The daily reward panel's picking and its way back.
#include "menus/DailyRewardMenu.h"

#include "menus/DailyMissionScript.h"
#include "menus/SavedKeys.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "services/SoundController.h"

using namespace zel;

// The daily reward's row of the menus' variants: Cam with no range limit, a
// click on the five day buttons only, all six normal looks back before the
// drag test, release before press, Escape goes back.
MenuPicker::Row DailyRewardMenu::pickerRow() {
    MenuPicker::Options o;
    o.camera = &Cam;
    o.cameraField = "Cam";
    o.range = PhysicsWorld::kUnlimited;
    o.click = MenuPicker::Click::ClickingButtons;
    o.restore = MenuPicker::Restore::BeforeDragTest;
    o.order = MenuPicker::Order::ReleaseThenPress;
    o.escape = true;
    o.keyFocus = true;
    // The picker writes the drag state through this pointer, so the flag has to live as long as
    // the picker does; as a member of the same behaviour it does.
    o.isDrag = &isDrag;
    return {std::move(o),
            {
                {"Day1", "Day1_Reward", &Day1_Reward, &Day_RewardTexture},
                {"Day2", "Day2_Reward", &Day2_Reward, &Day_RewardTexture},
                {"Day3", "Day3_Reward", &Day3_Reward, &Day_RewardTexture},
                {"Day4", "Day4_Reward", &Day4_Reward, &Day_RewardTexture},
                {"Day5", "Day5_Reward", &Day5_Reward, &Day_RewardTexture},
                {"BackBtn", "backButton", &backButton, &BackTexture, false},
            }};
}

void DailyRewardMenu::describe(ClassInfo<DailyRewardMenu>& info) {
    STATIC(info, DailyRewardMenu, Instance);
    FIELD(info, DailyRewardMenu, Cam);
    FIELD(info, DailyRewardMenu, menu);
    FIELD(info, DailyRewardMenu, rewardMenu);
    FIELD(info, DailyRewardMenu, Day1_Reward);
    FIELD(info, DailyRewardMenu, Day2_Reward);
    FIELD(info, DailyRewardMenu, Day3_Reward);
    FIELD(info, DailyRewardMenu, Day4_Reward);
    FIELD(info, DailyRewardMenu, Day5_Reward);
    FIELD(info, DailyRewardMenu, backButton);
    FIELD(info, DailyRewardMenu, Day_RewardTexture);
    FIELD(info, DailyRewardMenu, BackTexture);
    STATE(info, DailyRewardMenu, hitObjName);
    STATE(info, DailyRewardMenu, isDrag);
}

// Builds a fresh row just for the test and leaves the lazy picker unbuilt; a missing camera or
// renderer, a texture list that is not exactly two names, or an unknown texture is reported by
// field.
std::string DailyRewardMenu::contentFault() const { return picker_.contentFault(); }

// Notes the frame of opening, so the release that opened the panel cannot also pick a day in it,
// and drops any key focus.
void DailyRewardMenu::onEnable() { picker_->shown(); }

void DailyRewardMenu::onFirstActive() { Instance = this; }

void DailyRewardMenu::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

// The picker decides which handler runs: a pointer edge or a press key on the focused button ends
// in MouseDown or MouseUp, and Escape or gamepad B going up ends in back().
void DailyRewardMenu::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); }, [this] { back(); });
}

void DailyRewardMenu::MouseDown(Vec3 pointer) {
    if (GameObject* obj = picker_->press(pointer)) hitObjName = obj->name();
}

// The claim hangs on the release alone; a miss gives null and leaves both hitObjName and the
// labels as they were.
void DailyRewardMenu::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    if (!obj) return;
    hitObjName = obj->name();
    DailyMissionScript* daily = DailyMissionScript::Instance.get();
    if (const int day = dayOf(hitObjName)) {
        // With dayOfChallenge at 3, only "Day3" passes; while it is still 0 no button can match,
        // since dayOf gives 1 to 5 here.
        if (daily && day == DailyMissionScript::dayOfChallenge && SavedKeys::TodayRewardCollected.get() == 0) {
            if (SoundController* s = SoundController::Static.get())
                s->playSound(SoundController::SFX_Sounds::PurchaseSucess);
            daily->FinishChalenge();
            back();
        }
    } else if (hitObjName == "BackBtn") {
        back();
    }
    // Comes after the claim, so the labels are written from the state it left, even though back()
    // may already have hidden the panel.
    if (daily) daily->EnableTickMark();
    else
        Log::errorOnce("DailyRewardMenu.DailyMissionScript",
                       "DailyRewardMenu: no daily cycle in this scene; the days pay nothing");
}

// "Day1" to "Day5" give their day; any other name 0.
int DailyRewardMenu::dayOf(const std::string& name) {
    // The length test comes first, which keeps name[3] in range and turns away "Day12"; "Day6"
    // fails on the digit.
    if (name.size() != 4 || name.compare(0, 3, "Day") != 0 || name[3] < '1' || name[3] > '5') return 0;
    return name[3] - '0';
}

void DailyRewardMenu::back() {
    GameObject* to = menu.get();
    // Tested before anything is hidden, so an empty `menu` cannot leave the player with no panel
    // at all.
    if (!to) {
        Log::errorOnce("DailyRewardMenu.menu", "DailyRewardMenu: no panel to return to; the panel stays");
        return;
    }
    to->setActive(true);
    if (GameObject* self = rewardMenu.get()) self->setActive(false);
    else gameObject().setActive(false);
}
