// The menu scene's stand-in until the garage and location menus exist: it
// shows the coin balance and one button, "SeaCity", that picks the seaside
// location and shows the loading spinner (which loads it). Buttons are picked
// the menus' way (MenuPicker): a ray from the menu camera, a pressed look
// while held, and no action for a release that ends a drag.
#pragma once

#include <string>
#include <vector>

#include "menus/MenuPicker.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zel {
class Camera;
class MeshRenderer;
class Text3D;
}  // namespace zel

class RunStartMenu final : public zel::Behaviour {
public:
    zel::Ref<zel::Camera> uiCamera;
    zel::Ref<zel::Text3D> coinText;
    zel::Ref<zel::MeshRenderer> seaCityRender;
    std::vector<std::string> levelTexture;  // [0] normal, [1] pressed
    zel::Ref<zel::GameObject> LadingSpin;   // the loading spinner, outside this panel

    RunStartMenu();
    static void describe(zel::ClassInfo<RunStartMenu>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

private:
    MenuPicker::Options pickerOptions();
    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);

    bool isDrag = false;
    MenuPicker picker_;
};
