// The main loop's frame and the overlays' input.
#include "platform/app/MainLoop.h"

#include "platform/app/StopSignals.h"
#include "platform/core/World.h"
#include "platform/device/Overlays.h"
#include "platform/input/Input.h"
#include "platform/sdk/Services.h"

namespace zel {

void OverlayInput::route(World& world) {
    Overlays& ov = Overlays::of(world);
    Input& in = Input::of(world);
    ov.setScreenSize(world.screen().width, world.screen().height);
    for (const InputEvent& e : in.overlayEvents()) {
        if (e.type == InputEvent::Type::PointerDown) ov.pointerDown(e.position.x, e.position.y);
        if (e.type == InputEvent::Type::PointerUp) ov.pointerUp(e.position.x, e.position.y);
    }
    in.setBlocked(ov.takesInput());
}

void OverlayInput::frameStart(World& world) { route(world); }

bool runMainLoopFrame(World& world, double dt) {
    Overlays& ov = Overlays::of(world);
    Input& in = Input::of(world);
    in.setBlocked(ov.takesInput());
    // A covering overlay stops the World, but its own buttons still take presses.
    if (ov.haltsWorld()) {
        in.frameStart(world);
        OverlayInput::route(world);
    }
    bool ticked = true;
    if (Services* sv = Services::find(world)) ticked = sv->frame(dt);
    else world.tick(dt);
    // A stop signal that came during the frame ends the run after it.
    StopSignals::passOn(world);
    return ticked;
}

}  // namespace zel
