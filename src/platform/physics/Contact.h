// What a contact or trigger callback is told about the other side of a pair.
// The other object stays readable for the whole dispatch, even when it was
// removed earlier in it: objects are freed only at the end of the frame.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace zel {

class BoxCollider;
class RigidBody;

struct Contact {
    BoxCollider* collider = nullptr;      // the other side's collider
    GameObject* gameObject = nullptr;     // the other collider's object
    RigidBody* rigidBody = nullptr;       // the other side's body, if it has one
    BoxCollider* thisCollider = nullptr;  // the receiving side's own collider
    Vec3 point;                           // the middle of where the two boxes overlap

    const std::string& name() const { return gameObject->name(); }
    const std::string& tag() const { return gameObject->tag(); }
    bool compareTag(std::string_view t) const { return gameObject->compareTag(t); }
};

}  // namespace zel
