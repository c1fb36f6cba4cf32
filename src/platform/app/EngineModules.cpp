// Which modules a World gets, and in what order.
#include "platform/app/EngineModules.h"

#include <memory>

#include "platform/app/MainLoop.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/OverlayPopups.h"
#include "platform/device/Overlays.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Services.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/frame/Visibility.h"
#include "platform/tween/Tweens.h"

namespace zel {

void installEngineModules(World& world, const ModuleOptions& options) {
    // Input first: its edges are step 1 of the frame. Scripted until a window's backend replaces it.
    world.addModule(std::make_unique<Input>());
    auto overlays = std::make_unique<Overlays>([&world](std::function<void()> fn) { world.post(std::move(fn)); });
    Overlays& ov = *overlays;
    world.addModule(std::move(overlays));
    world.addModule(std::make_unique<OverlayInput>());
    // The Device's popups are drawn as overlays and take all input while up.
    Device::install(std::make_unique<OverlayPopups>(ov));
    if (options.services) {
        Services::Options so;
        so.contentDir = world.scenes().contentDir();
        so.dataDir = options.dataDir.empty() ? dataDirectory().string() : options.dataDir;
        so.reachable = [] { return Device::networkReachable(); };
        world.addModule(std::make_unique<Services>(world, ov, std::move(so)));
    }
    world.addModule(std::make_unique<Tweens>());
    world.addModule(std::make_unique<PhysicsWorld>());
    world.addModule(std::make_unique<Visibility>());
    // Headless runs and tests use the recording null backend; a window opens OpenAL.
    Audio::install(world, options.headless);
}

}  // namespace zel
