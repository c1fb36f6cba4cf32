// The engine's textures, painted from descriptions in content/art/*.json:
//   solid     {"color"}
//   gradient  {"colors": [top .. bottom], "direction": "vertical" | "horizontal"}
//   stripes   {"colors": [a, b, ...], "count", "direction": "horizontal" | "vertical" | "diagonal"}
//   checker   {"colors": [a, b], "cells": [cx, cy]}
//   noise     {"base", "variation", "scale", "octaves", "seed", "edgeFade"} (tiles seamlessly)
//   road      {"base", "lanes", "mark", "edge", "dash", "markWidth", "shoulder", "grain", "seed"}
//   windows   {"wall", "window", "dark", "rows", "columns", "lit", "margin", "seed"}
//   cracks    {"color", "rays", "rings", "centerX", "centerY", "lineWidth", "seed"} (broken glass, clear ground)
//   button    {"face", "label", "labelColor", "icon", "iconColor", "radius", "font", "pressed", "border"}
// Every kind also takes "width", "height" (pixels), "repeat" and "smooth".
// A button description answers two names: NAME (normal look) and
// NAME:pressed (darker, sitting 3 % lower). Painting is deterministic: the
// seeds are the description's own, never the game's random source.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/Image.h"

namespace zel {

class Texture;

// Null with err on a bad description.
std::shared_ptr<Texture> buildTexture(const std::string& name, const nlohmann::json& desc, std::string& err);
// The painting alone (tests, tools).
bool paintTexture(const nlohmann::json& desc, Image& out, std::string& err);

constexpr const char* kPressedSuffix = ":pressed";

}  // namespace zel
