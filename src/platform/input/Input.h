// Input for the current frame, as a World module: at step 1 it drains the
// backend and turns what arrived since the last frame into this frame's edges
// ("went down / went up this frame") and GUI events; at step 7 it hands the GUI
// events to enabled behaviours' onGuiEvent in arrival order.
//
//   if (Input::of(world()).keyWentDown("Space")) ...
//
// Names are those of InputControls.h; keys and gamepad buttons answer the same
// key* queries. A control that goes down and up between two frames reports both
// edges in one frame. While blocked (an overlay on screen), the game sees no
// edges, nothing held, no axes and no events; what the overlay takes is in
// overlayEvents(). A control that went down on the overlay also goes up there,
// even if the overlay closed meanwhile.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/core/WorldModule.h"
#include "platform/input/GuiEvent.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputControls.h"

namespace zel {

class ScriptedInput;

class Input final : public WorldModule {
public:
    static constexpr double kDragThreshold = 8.0;  // pixels, times the DPI scale

    // Without a backend, a ScriptedInput.
    explicit Input(std::unique_ptr<InputBackend> backend = nullptr);
    ~Input() override;

    // The world's input (installed first by installEngineModules).
    static Input& of(World& world);

    void setBackend(std::unique_ptr<InputBackend> backend);
    // Puts another backend in place and hands back the one it replaces (a
    // replay feeds its recorded events, then gives the player's back).
    std::unique_ptr<InputBackend> exchangeBackend(std::unique_ptr<InputBackend> backend);
    // nullptr: none. Not owned; called at step 1 of every frame.
    void setTap(InputTap* tap) { tap_ = tap; }
    InputBackend& backend() { return *backend_; }
    // The backend when it is a ScriptedInput, else nullptr.
    ScriptedInput* scripted();

    // --- the primary pointer (pixels from the bottom-left, y up) ------------------
    bool pointerWentDown() const { return pointer_.down; }
    bool pointerWentUp() const { return pointer_.up; }
    bool pointerHeld() const { return pointer_.held; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    // Where the held (or last) press went down.
    Vec2 pointerPressPosition() const { return pressPosition_; }

    // --- keys and gamepad buttons by name, gamepad axes --------------------------------
    bool keyWentDown(std::string_view name) const;
    bool keyWentUp(std::string_view name) const;
    bool keyHeld(std::string_view name) const;
    float axis(std::string_view name) const;

    // --- what is held between frames -----------------------------------------------
    // Who holds each key and button (0 nobody, 1 the game, 2 an overlay) and
    // where each axis stands. A replay starts from the run's: a key held
    // across the run's start gives the run no down edge, nor its replay.
    struct Held {
        std::array<std::uint8_t, kControlCount> owners{};
        std::array<float, kControlCount> axes{};
    };
    Held held() const;
    // Puts a held state in place without any edge (a default Held lets go of everything).
    void restoreHeld(const Held& held);

    // --- overlays --------------------------------------------------------------------
    // Takes effect at once: blocking drops this frame's edges and pending GUI
    // events, and everything the game held is let go without an up edge.
    void setBlocked(bool blocked);
    bool blocked() const { return blocked_; }
    // This frame's events that went to the overlay, in arrival order.
    const std::vector<InputEvent>& overlayEvents() const { return overlay_; }
    // This frame's GUI events for the game (dispatched at step 7).
    const std::vector<GuiEvent>& guiEventsOfFrame() const { return gui_; }

    void frameStart(World& world) override;
    void guiEvents(World& world) override;

private:
    enum class Owner : std::uint8_t { None, Game, Overlay };
    struct ButtonState {
        bool held = false, down = false, up = false;
        Owner owner = Owner::None;
    };

    const ButtonState* buttonNamed(std::string_view name) const;
    void apply(const InputEvent& e, double dragThreshold, int screenHeight);
    void applyPointer(const InputEvent& e, double dragThreshold, int screenHeight);
    void applyButton(const InputEvent& e);
    void pushGui(GuiEvent::Type type, Vec2 position, int screenHeight);

    std::unique_ptr<InputBackend> backend_;
    std::vector<InputEvent> raw_;
    std::vector<GuiEvent> gui_;
    std::vector<InputEvent> overlay_;
    std::array<ButtonState, kControlCount> buttons_{};
    std::array<float, kControlCount> axes_{};
    ButtonState pointer_;
    Vec2 pointerPosition_;
    Vec2 pressPosition_;
    bool dragging_ = false;
    bool blocked_ = false;
    InputTap* tap_ = nullptr;
};

}  // namespace zel
