// Registers the behaviour classes of the run screen (run_ui/) under the names scene
// files use. registerBehaviours() (app/RegisterBehaviours.h) calls it once at start.
#pragma once

void registerRunUiBehaviours();
