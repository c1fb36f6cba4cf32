// The rewarded ad's request, its "FREECOINS" button and the promotion panel.
#include "services/RewardedPlacement.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "services/AdsManager.h"

using namespace zel;

void ShowRewardedVideoScript1::describe(ClassInfo<ShowRewardedVideoScript1>& info) {
    STATIC(info, ShowRewardedVideoScript1, Instance);
}

void ShowRewardedVideoScript1::onFirstActive() { Instance = this; }

void ShowRewardedVideoScript1::ShowRewardedVideoButtonClicked() {
    if (!Device::networkReachable()) {
        Device::showMessage("Network", "No Internet Access", "OK");
        return;
    }
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowRewardedAd();
}

// --- the "FREECOINS" button --------------------------------------------------------

void RewardVideoAds::describe(ClassInfo<RewardVideoAds>& info) {
    FIELD(info, RewardVideoAds, uiCamera);
    FIELD(info, RewardVideoAds, adbuttonRenders);
    FIELD(info, RewardVideoAds, adbuttontexture);
    STATE(info, RewardVideoAds, isDrag);
    STATE(info, RewardVideoAds, hit);
}

// The button's row: uiCamera to 500 units, the click on the button only, the
// normal look back on every release, a release that ends a drag does nothing.
MenuPicker::Row RewardVideoAds::pickerRow() {
    MenuPicker::Options o;
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::ClickingButtons;
    o.restore = MenuPicker::Restore::BeforeDragTest;
    o.isDrag = &isDrag;
    o.hit = &hit;
    return {std::move(o),
            std::vector<MenuPicker::Button>{{"FREECOINS", "adbuttonRenders", &adbuttonRenders, &adbuttontexture}}};
}

std::string RewardVideoAds::contentFault() const { return picker_.contentFault(); }

// Hidden until it is shown again with an ad loaded; no manager, no ad.
void RewardVideoAds::onEnable() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads || !ads->isVideoAdAvailable()) {
        gameObject().setActive(false);
        return;
    }
    picker_->shown();
}

void RewardVideoAds::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void RewardVideoAds::onFrame() {
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); });
}

void RewardVideoAds::MouseDown(Vec3 pointer) { picker_->press(pointer); }

void RewardVideoAds::MouseUp(Vec3 pointer) {
    GameObject* obj = picker_->release(pointer);
    if (!obj || obj->name() != "FREECOINS") return;
    if (ShowRewardedVideoScript1* placement = ShowRewardedVideoScript1::Instance.get())
        placement->ShowRewardedVideoButtonClicked();
    else Log::errorOnce("RewardVideoAds.placement", "RewardVideoAds: no rewarded placement in this scene");
}

// --- the promotion panel ----------------------------------------------------------

void freeCoinsADpromotion::describe(ClassInfo<freeCoinsADpromotion>& info) {
    FIELD(info, freeCoinsADpromotion, BIKESelectionMenu);
    FIELD(info, freeCoinsADpromotion, uiCamera);
}

// Every hit clicks; its items have no pressed look.
MenuPicker::Row freeCoinsADpromotion::pickerRow() {
    MenuPicker::Options o;
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::EveryHit;
    o.restore = MenuPicker::Restore::Never;
    o.dragTest = false;
    return {std::move(o), std::vector<MenuPicker::Button>{}};
}

void freeCoinsADpromotion::onEnable() { picker_->shown(); }

void freeCoinsADpromotion::onFrame() {
    picker_->update([](Vec3) {},
                    [this](Vec3 at) {
                        // The release picks and clicks, as a press does elsewhere.
                        GameObject* obj = picker_->press(at);
                        if (!obj) return;
                        Log::debug(gameObject().name() + "    " + obj->name());
                        if (obj->name() != "BACK") return;  // "Download" only clicks
                        if (GameObject* garage = BIKESelectionMenu.get()) garage->setActive(true);
                        gameObject().setActive(false);
                    });
}
