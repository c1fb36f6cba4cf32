// The engine's meshes, made from parameters: box, plane, quad, cylinder, cone,
// sphere, capsule, torus, rounded box, and compounds of these (each part into a material
// slot). Content describes them in content/art/*.json, e.g.
//   "Coin": {"shape": "cylinder", "radius": 0.5, "height": 0.08, "segments": 24, "rotation": [90, 0, 0]}
// Every shape is centred on its origin; planes face +y, quads face -z (towards
// an unrotated camera), cylinders, cones and capsules stand along +y, a torus
// lies round it.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/Mesh.h"

namespace zel {

namespace shapes {
void box(Mesh& m, const Vec3& size);
void plane(Mesh& m, double width, double depth, int segX = 1, int segZ = 1, double uvRepeatX = 1, double uvRepeatZ = 1);
void quad(Mesh& m, double width, double height);
void cylinder(Mesh& m, double radius, double height, int segments = 24, bool caps = true);
void cone(Mesh& m, double radius, double height, int segments = 24);
void sphere(Mesh& m, double radius, int segments = 24, int rings = 16);
void capsule(Mesh& m, double radius, double height, int segments = 24, int rings = 16);
void torus(Mesh& m, double radius, double tube, int segments = 24, int rings = 16);
void roundedBox(Mesh& m, const Vec3& size, double radius, int segments = 4);
}  // namespace shapes

// Builds a mesh from its description; null with err on a bad one. Built-in
// names ("box", "sphere", ...) make unit shapes with default parameters.
std::shared_ptr<Mesh> buildMesh(const std::string& name, const nlohmann::json& desc, std::string& err);
bool isBuiltinShape(const std::string& name);

}  // namespace zel
