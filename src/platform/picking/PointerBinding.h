// Bindings fired by the pointer going down or up on an object's collider: how
// a scene wires a 3D button to a method without a behaviour of its own.
#pragma once

#include "platform/core/Behaviour.h"

namespace zel {

// Fires when the pointer goes down or up on this object's collider, as the
// camera whose culling mask includes the object's layer sees it.
class PointerBinding final : public Behaviour {
public:
    Binding onPointerDown;
    Binding onPointerUp;
    double range = 500;

    static void describe(ClassInfo<PointerBinding>& info);
    void onFrame() override;

private:
    bool hitAt(double x, double y);
};

void registerPickingBehaviours();

}  // namespace zel
