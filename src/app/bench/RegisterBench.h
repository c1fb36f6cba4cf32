// The traffic benchmark scene's behaviours and its report section.
#pragma once

void registerBenchBehaviours();
