// Registers every behaviour class that scene files may name.
#pragma once

void registerBehaviours();
