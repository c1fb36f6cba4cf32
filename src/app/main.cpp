// The game's entry point.
#include "app/RegisterBehaviours.h"
#include "platform/app/Runner.h"

int main(int argc, char** argv) {
    registerBehaviours();
    return zel::Runner::run(argc, argv);
}
