// Registers every behaviour class that scene files may name. Each game folder
// keeps its own list (src/<folder>/Register<Folder>.cpp, one line per class), so
// the folders can grow side by side; registerBehaviours() calls them all.
#pragma once

void registerBehaviours();
void registerRideBehaviours();
void registerRunUiBehaviours();
void registerMenusBehaviours();
void registerServicesBehaviours();
