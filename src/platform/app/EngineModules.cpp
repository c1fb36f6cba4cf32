// Which modules a World gets, and in what order. At each frame point the
// World runs its modules in installation order (and removes them in the
// reverse), so this one list is written against the frame order above
// World::tick. In installation order, with the points each one hooks:
//   ArtLibrary    none; first, so everything that draws finds it, last to go
//   Input         step 1: this frame's edges, before anything reads them;
//                 step 7: GUI events before onGui
//   Overlays      none; the main loop and the services run them in real time
//   OverlayInput  step 1, right after Input: overlay presses, input blocking
//   Services      optional; none: the main loop's frame runs them in real time
//   Tweens        step 6, after onLateFrame and before visibility
//   PhysicsWorld  step 2: the fixed step with its contacts and triggers
//   Visibility    step 6, after the tweens moved things (onLeftView)
//   Audio         step 1: voices follow their sources; step 7, after render:
//                 clips synthesised meanwhile on workers join their voices
//   RenderModule  optional; added by setUpDisplay after all of these, so step
//                 7's drawing comes last
#include "platform/app/EngineModules.h"

#include <memory>

#include "platform/app/MainLoop.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/OverlayPopups.h"
#include "platform/device/Overlays.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/frame/Visibility.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Services.h"
#include "platform/tween/Tweens.h"

namespace zel {

void installEngineModules(World& world, const ModuleOptions& options) {
    world.addModule(std::make_unique<ArtLibrary>(world.scenes().contentDir()));
    // Scripted until a window's backend replaces it.
    world.addModule(std::make_unique<Input>());
    Overlays& ov =
        world.addModule(std::make_unique<Overlays>([&world](std::function<void()> fn) { world.post(std::move(fn)); }));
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

void requireEngineModules(World& world) {
    // Each `of` reports a missing module in one line and stops.
    ArtLibrary::of(world);
    Input::of(world);
    Overlays::of(world);
    Tweens::of(world);
    PhysicsWorld::of(world);
    Visibility::of(world);
    Audio::of(world);
}

}  // namespace zel
