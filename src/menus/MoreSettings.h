// The second page of the settings panel ("MORE"): left-handed layout,
// interface size, reduced motion, colour-safe traffic and pickups, and the
// run's keyboard keys. Each row is a button ("LeftHanded") with a text beside
// it in the page ("LeftHandedCaption", so the button's scale is not the
// text's) that the page writes;
// the saved keys are the state, the page keeps only the key it is waiting for.
//
// The statics below are the one query every other part of the game reads
// (the run screen, the bike, the camera effects, the panel entrances, the
// traffic marks): they read the saved keys, so they are right in any scene,
// with or without this page.
//
// Keys: press an action's row, then the key (its release is taken). Escape or
// the gamepad's B cancels; a key another action uses, or one the menus and
// the window keep (Return, Escape, F11, G), is refused with a message.
// "DEFAULT KEYS" restores every action's keys. The gamepad keeps its layout.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "menus/MenuPicker.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace zel {
class Camera;
class World;
}  // namespace zel

class MoreSettings final : public zel::Behaviour {
public:
    enum class RunAction { SteerLeft, SteerRight, Brake, Nitro, Pause, Camera };
    static constexpr std::size_t kActionCount = 6;
    using RunKeys = std::array<std::vector<std::string>, kActionCount>;

    // --- the query ---------------------------------------------------------------------
    static bool leftHanded();
    static bool reducedMotion();
    static bool colourSafe();
    static int interfaceSize();  // 100, 125 or 150 (any other saved value reads as 100)
    // The keyboard keys of every run action: saved, else the defaults (an
    // entry that cannot be read falls back to its defaults).
    static RunKeys runKeys();
    static const RunKeys& defaultKeys();
    static std::string_view actionName(RunAction a);  // "STEER LEFT", ... as the page shows them
    // The interface size as the screen's scale, applied at once (anchors follow).
    static void applyInterfaceSize(zel::World& world);

    zel::Ref<zel::Camera> uiCamera;       // replaced by "UICamera" when the page opens
    std::vector<std::string> rowTexture;  // [0] normal, [1] pressed: every row's face
    zel::Ref<zel::GameObject> menuBack;   // the first settings page
    zel::Ref<zel::GameObject> message;    // a text: the waiting prompt and refusals

    static void describe(zel::ClassInfo<MoreSettings>& info);
    std::string contentFault() const override;
    void onEnable() override;
    void onFrame() override;
    void onGuiEvent(const zel::GuiEvent& e) override;

    void MouseDown(zel::Vec3 pointer);
    void MouseUp(zel::Vec3 pointer);

private:
    MenuPicker::Row pickerRow();
    void act(const std::string& name);
    void captureKey();
    void bind(RunAction action, std::string_view key);
    void showCaptions();
    void setCaption(std::string_view row, const std::string& caption);
    void say(const std::string& line);
    void fitMessage();
    void back();

    zel::Ref<zel::GameObject> hit;
    float messageSize_ = 0;  // the message's own text size, before fitting
    bool isDrag = false;
    int waitingFor = -1;  // the action whose key is awaited, or -1
    LazyMenuPicker picker_{*this, &MoreSettings::pickerRow};
};
