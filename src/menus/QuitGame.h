// The quit confirmation: "YES" quits the game, "NO" (and Escape) goes back to
// the panel it was opened from. Picked the menus' way (MenuPicker), with the
// keys and a gamepad moving a focus between the two.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menus/MenuPicker.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zel {
class Camera;
class MeshRenderer;
}  // namespace zel

class QuitGame final : public zel::Behaviour {
public:
    zel::Ref<zel::Camera> uiCamera;
    std::vector<zel::Ref<zel::MeshRenderer>> menuButtonRenders;  // 0 "YES", 1 "NO"
    std::vector<std::string> yesTexture, noTexture;              // [0] normal, [1] pressed
    zel::Ref<zel::GameObject> MenuSelection;                     // the panel to return to

    static void describe(zel::ClassInfo<QuitGame>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);

private:
    MenuPicker::Row pickerRow();
    void back();

    zel::Ref<zel::GameObject> hit;
    bool isDrag = false;
    LazyMenuPicker picker_{*this, &QuitGame::pickerRow};
};
