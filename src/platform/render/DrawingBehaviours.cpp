// Every behaviour of the renderer and the GUI that a scene may name.
#include "platform/render/DrawingBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/gui/FrameRateDisplay.h"
#include "platform/render/FilledImage.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenAnchor.h"
#include "platform/render/anim/Animator.h"
#include "platform/render/text/Text3D.h"

namespace zel {

// Ties the names that scene files use to the renderer and GUI behaviour classes, one registration
// per class. The strings are the lookup keys, so renaming a class must leave its string alone, or
// scenes that use the old name no longer match.
void registerDrawingBehaviours() {
    BehaviourRegistry::add<MeshRenderer>("MeshRenderer");
    BehaviourRegistry::add<Text3D>("Text3D");
    BehaviourRegistry::add<FilledImage>("FilledImage");
    BehaviourRegistry::add<Light>("Light");
    BehaviourRegistry::add<Animator>("Animator");
    BehaviourRegistry::add<ScreenAnchor>("ScreenAnchor");
    BehaviourRegistry::add<FrameRateDisplay>("FrameRateDisplay");
}

}  // namespace zel
