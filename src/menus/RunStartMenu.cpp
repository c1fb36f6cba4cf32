// The stand-in menu: coin balance and the "SeaCity" button.
#include "menus/RunStartMenu.h"

#include "menus/levelSelection.h"
#include "platform/core/World.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/input/GuiEvent.h"
#include "platform/input/Input.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/text/Text3D.h"
#include "services/SoundController.h"

using namespace zel;

namespace {
constexpr double kPickRange = 500.0;
constexpr const char* kSeaCity = "SeaCity";
}  // namespace

void RunStartMenu::describe(ClassInfo<RunStartMenu>& info) {
    FIELD(info, RunStartMenu, uiCamera);
    FIELD(info, RunStartMenu, coinText);
    FIELD(info, RunStartMenu, seaCityRender);
    FIELD(info, RunStartMenu, levelTexture);
    FIELD(info, RunStartMenu, LadingSpin);
    STATE(info, RunStartMenu, isDrag);
}

std::string RunStartMenu::contentFault() const {
    if (!uiCamera) return "uiCamera: expected an object with a Camera";
    if (!coinText) return "coinText: expected an object with a Text3D";
    if (!seaCityRender) return "seaCityRender: expected an object with a MeshRenderer";
    if (levelTexture.size() != 2) return "levelTexture: expected two texture names (normal, pressed)";
    ArtLibrary& art = ArtLibrary::of(world());
    for (const std::string& t : levelTexture)
        if (!art.hasTexture(t)) return "levelTexture: no texture named \"" + t + "\"";
    if (!LadingSpin) return "LadingSpin: expected the loading spinner object";
    return {};
}

void RunStartMenu::onEnable() {
    if (Text3D* t = coinText.get()) t->text = std::to_string(Prefs::getInt("TotalCoins", 0));
}

void RunStartMenu::onGuiEvent(const GuiEvent& e) { isDrag = e.type == GuiEvent::Type::Drag; }

void RunStartMenu::onFrame() {
    Input& in = Input::of(world());
    Vec3 at{in.pointerPosition().x, in.pointerPosition().y, 0};
    if (in.pointerWentDown() && pickedName(at) == kSeaCity) {
        if (SoundController* s = SoundController::Static.get()) s->playSound(SoundController::SFX_Sounds::clickSound);
        showPressed(true);
    }
    if (in.pointerWentUp()) {
        showPressed(false);
        if (isDrag || pickedName(at) != kSeaCity) return;
        levelSelection::levelName = kSeaCity;
        if (GameObject* spin = LadingSpin.get()) spin->setActive(true);
        gameObject().setActive(false);
    }
}

std::string RunStartMenu::pickedName(const Vec3& pointer) const {
    Camera* cam = uiCamera.get();
    GameObject* hit = cam ? pickAt(world(), *cam, pointer.x, pointer.y, kPickRange) : nullptr;
    return hit ? hit->name() : std::string();
}

void RunStartMenu::showPressed(bool pressed) {
    MeshRenderer* r = seaCityRender.get();
    if (r && levelTexture.size() == 2) r->material(0).mainTexture = ArtLibrary::of(world()).texture(levelTexture[pressed ? 1 : 0]);
}
