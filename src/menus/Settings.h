// The settings panel of the title scene: three toggles ("SFX", "MUSIC",
// "VIBRATE") that flip the saved "Sound", "Music" and "VibateDevice" between
// 1 and 0, show the state with an on or off look and have the sound
// controller re-evaluate at once; "Back" (and Escape) returns to the title.
// The keys are the state: the panel keeps none of its own. "MORE" opens the
// second page (MoreSettings) in this one's place.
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
namespace SavedKeys {
struct IntKey;
}

class Settings final : public zel::Behaviour {
public:
    static inline zel::Ref<Settings> Instance;  // set when the panel first becomes active

    // Replaced when the panel first becomes active by the camera of the object
    // named "UICamera", where there is one.
    zel::Ref<zel::Camera> uiCamera;
    std::vector<zel::Ref<zel::MeshRenderer>> menuButtonRenders;  // 0 "SFX", 1 "MUSIC", 2 "Back"
    zel::Ref<zel::MeshRenderer> vibrateBtn;                      // "VIBRATE"
    std::string musicTexture, sfxTexture, vibrateTexture;        // the toggles' pressed looks
    // State looks: [0] off, [1] on.
    std::vector<std::string> SFX_status_image, MUSIC_status_image, Vibrate_status_image;
    std::vector<std::string> backTexture;  // [0] normal, [1] pressed
    zel::Ref<zel::GameObject> menuBack;    // the panel to return to
    zel::Ref<zel::GameObject> morePanel;   // "MORE": the second page, shown in this one's place
    std::vector<std::string> moreTexture;  // [0] normal, [1] pressed

    static void describe(zel::ClassInfo<Settings>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFirstActive() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);

private:
    MenuPicker::Row pickerRow();
    zel::MeshRenderer* renderer(std::size_t i) const;
    void showState(zel::MeshRenderer* r, const std::vector<std::string>& looks, bool on);
    void toggle(const SavedKeys::IntKey& key, zel::MeshRenderer* r, const std::vector<std::string>& looks);
    void back();

    zel::Ref<zel::GameObject> hit;
    bool isDrag = false;
    LazyMenuPicker picker_{*this, &Settings::pickerRow};
};
