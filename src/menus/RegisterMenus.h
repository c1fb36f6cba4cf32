// Registers the behaviour classes of the menus (menus/) under the names scene
// files use. registerBehaviours() (app/RegisterBehaviours.h) calls it once at start.
#pragma once

void registerMenusBehaviours();
