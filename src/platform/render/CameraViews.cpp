// The one place that reads the scene's cameras for drawing.
// (Waiting for the engine's Camera: until then no view is made.)
#include "platform/render/RenderView.h"

namespace zel {

void collectViews(World&, const Screen&, std::vector<RenderView>& out) { out.clear(); }

}  // namespace zel
