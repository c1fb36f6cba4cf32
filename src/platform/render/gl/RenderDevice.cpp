// The default of devices that keep no pixels.
#include "platform/render/gl/RenderDevice.h"

#include "platform/render/Image.h"

namespace zel {

bool RenderDevice::capture(Image& out, std::string& err) const {
    out = Image();
    err = std::string("the ") + name() + " device keeps no pixels (headless without --screenshot draws nothing)";
    return false;
}

}  // namespace zel
