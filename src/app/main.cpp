// The game's entry point: the game's behaviours, its first scene and its own
// switches, then the runner.
#include "app/RegisterBehaviours.h"
#include "platform/app/Runner.h"
#include "ride/AutoRider.h"

int main(int argc, char** argv) {
    registerBehaviours();
    // The game starts at its splash; every other scene stays reachable with --scene.
    zel::Runner::setDefaultScene("Splash");
    zel::Runner::addSwitch("--autoplay", "a bot rides the run through the on-screen buttons and keys",
                           [] { AutoRider::enabled = true; });
    return zel::Runner::run(argc, argv);
}
