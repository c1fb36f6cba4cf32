// Registers the drawing behaviours (renderers, text, images, lights, the
// animator, the GUI frame-rate display) under the names scene files use.
// The camera registers with registerRenderBehaviours() (Camera.h).
#pragma once

namespace zel {
void registerDrawingBehaviours();
}
