// Registers the behaviour classes of the ride (ride/) under the names scene
// files use. registerBehaviours() (app/RegisterBehaviours.h) calls it once at start.
#pragma once

void registerRideBehaviours();
