// Pointer picking for menus, pointer bindings and scenario scripts: which
// object is under a pixel of a camera, and where on the screen a named object's
// collider is. Pixels are from the bottom-left of world.screen(), y up. This
// folder sits above physics and render: the only place that knows both.
#pragma once

#include <optional>

#include "platform/physics/PhysicsWorld.h"

namespace zel {

class World;
class GameObject;
class Camera;

// The nearest collider the ray through a pixel of the screen enters, limited
// to the layers the camera draws.
std::optional<RaycastHit> raycastFromCamera(const PhysicsWorld& physics, const Camera& camera, double x, double y,
                                            double range);

// The object whose collider the ray through (x, y) enters first within range
// (PhysicsWorld::kUnlimited allowed), among the layers the camera draws. Null
// when nothing is hit or the world has no physics.
GameObject* pickAt(World& world, Camera& camera, double x, double y, double range);

// The screen point of the object's collider centre (its position when it has
// no collider), seen through the camera that draws its layer: the enabled one
// with the highest depth when several do. False when no camera draws it, or
// the point is behind that camera or outside its viewport.
bool screenPointOf(World& world, GameObject& obj, double& x, double& y);

}  // namespace zel
