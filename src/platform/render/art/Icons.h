// Flat icons painted onto button faces: play, pause, left, right, up, down,
// home, restart, gear, sound, mute, coin, star, close, check, camera, trophy,
// cart, share, lock. Each fits a square of `size` pixels centred on (cx, cy).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace zel {

class Canvas;

// False (nothing drawn) for an unknown name.
bool drawIcon(Canvas& canvas, std::string_view name, double cx, double cy, double size, const Color& color);
const std::vector<std::string_view>& iconNames();

}  // namespace zel
