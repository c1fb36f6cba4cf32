// Which modules a World gets, and in what order.
#include "platform/app/EngineModules.h"

#include <memory>

#include "platform/app/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Visibility.h"
#include "platform/tween/Tweens.h"

namespace zel {

void installEngineModules(World& world, const ModuleOptions& options) {
    (void)options;
    world.addModule(std::make_unique<Tweens>());
    world.addModule(std::make_unique<PhysicsWorld>());
    world.addModule(std::make_unique<Visibility>());
}

}  // namespace zel
