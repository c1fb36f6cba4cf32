// Which modules a World gets, and in what order.
#include "platform/app/EngineModules.h"

#include <memory>

#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Visibility.h"
#include "platform/tween/Tweens.h"

namespace zel {

void installEngineModules(World& world, const ModuleOptions& options) {
    world.addModule(std::make_unique<Tweens>());
    world.addModule(std::make_unique<PhysicsWorld>());
    world.addModule(std::make_unique<Visibility>());
    // Headless runs and tests use the recording null backend; a window opens OpenAL.
    Audio::install(world, options.headless);
}

}  // namespace zel
