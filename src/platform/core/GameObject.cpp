// GameObject: thin front of the World's lifecycle operations.
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace zel {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Behaviours go first: their destructors may still look at the object.
    behaviours_.clear();
}

void GameObject::setActive(bool active) { world_.setActive(*this, active); }

Behaviour* GameObject::addByClass(const ClassInfoBase& info) { return world_.addBehaviour(*this, info); }

std::string objectPath(const GameObject* obj) {
    if (!obj) return {};
    std::string path;
    for (const Transform* t = &obj->transform(); t; t = t->parent()) path = "/" + t->gameObject().name() + path;
    return path;
}

GameObject* ownerObject(Behaviour* b) { return b ? &b->gameObject() : nullptr; }

Behaviour* findBehaviour(GameObject* obj, bool (*match)(Behaviour*)) {
    if (!obj) return nullptr;
    for (const auto& b : obj->behaviours())
        if (!b->isRemoved() && match(b.get())) return b.get();
    return nullptr;
}

}  // namespace zel
