// The game's entry point. --autoplay (the bot rides the run) is the game's own
// flag: it is taken out here before the runner reads the rest.
#include <string_view>
#include <vector>

#include "app/RegisterBehaviours.h"
#include "platform/app/Runner.h"
#include "ride/AutoRider.h"

int main(int argc, char** argv) {
    registerBehaviours();
    // The game starts at its menu; the demo scenes stay reachable with --scene.
    zel::Runner::setDefaultScene("MainMenu");
    zel::Runner::addUsageLine("--autoplay        a bot rides the run through the on-screen buttons and keys");
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string_view(argv[i]) == "--autoplay") {
            AutoRider::enabled = true;
            continue;
        }
        args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    return zel::Runner::run(static_cast<int>(args.size()) - 1, args.data());
}
