// The screenshot key. Only a press of G captures and counts (on the frame after;
// see onFrame); files go to the data folder. Without a window there is nothing to capture:
// one log line, no file, and the running number stays.
#include "run_ui/takeScreenShot.h"

#include "menus/SavedKeys.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/render/RenderModule.h"

using namespace zel;

namespace {}

void takeScreenShot::describe(ClassInfo<takeScreenShot>& info) { STATE(info, takeScreenShot, resolution); }

// The capture reads the last frame drawn, and this frame is drawn after this
// call: the frame at the new resolution is taken on the next one, so a file
// named 640X1136 holds 640 x 1136 pixels (taken at once, the first one held
// the frame before the change, at the old size).
void takeScreenShot::onFrame() {
    if (pending_) {
        pending_ = false;
        capture();
    }
    if (!Input::of(world()).keyWentDown("G")) return;
    world().setResolution(640, 1136, false);
    resolution = std::to_string(world().screen().width) + "X" + std::to_string(world().screen().height);
    pending_ = true;
}

void takeScreenShot::capture() {
    int number = SavedKeys::number.get();
    std::string file = "ScreenShot-" + resolution + "-" + std::to_string(number) + ".png";

    RenderModule* render = RenderModule::find(world());
    std::string err = render ? std::string() : "no renderer";
    if (render && createDataDirectory() && render->screenshot((dataDirectory() / file).string(), err)) {
        SavedKeys::number.set(number + 1);
        Log::debug("takeScreenShot: saved " + file);
        return;
    }
    Log::debug("takeScreenShot: nothing captured (" + (err.empty() ? std::string("no data folder") : err) + ")");
}
