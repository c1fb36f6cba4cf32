// Which modules a World gets, and in what order.
#include "platform/app/EngineModules.h"

#include <memory>

#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Visibility.h"
#include "platform/tween/Tweens.h"

namespace zel {

void installEngineModules(World& world, const ModuleOptions& options) {
    // Input first: its edges are step 1 of the frame. Scripted until a window's backend replaces it.
    world.addModule(std::make_unique<Input>());
    world.addModule(std::make_unique<Tweens>());
    world.addModule(std::make_unique<PhysicsWorld>());
    world.addModule(std::make_unique<Visibility>());
    // Headless runs and tests use the recording null backend; a window opens OpenAL.
    Audio::install(world, options.headless);
}

}  // namespace zel
