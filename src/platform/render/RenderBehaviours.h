// Registers the renderer's behaviours under the names scene files use.
#pragma once

namespace zel {
void registerRenderBehaviours();
}
