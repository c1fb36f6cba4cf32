// Registers every behaviour class that scene files may name: the engine's own,
// then each game folder's (each folder owns its Register<Folder>.h/.cpp, one line
// per class, so the folders grow side by side).
#pragma once

void registerBehaviours();
