// Registers the demo scene's behaviour classes under the names its scene file
// uses. registerBehaviours() (app/RegisterBehaviours.h) calls it once at start.
#pragma once

void registerDemoBehaviours();
