// Registers the behaviour classes of the game services (services/) under the names scene
// files use. registerBehaviours() (app/RegisterBehaviours.h) calls it once at start.
#pragma once

void registerServicesBehaviours();
