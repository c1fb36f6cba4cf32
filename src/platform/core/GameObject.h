// A scene object: name, tag, layer, active flag, a Transform and the behaviours
// it owns. Objects are created, activated and removed through their World,
// which runs the lifecycle hooks in the documented order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace zel {

class Behaviour;
class World;
class ClassInfoBase;

class GameObject final : public Object {
public:
    // Pooled, as the objects themselves are (see BlockPool.h).
    using BehaviourList = std::vector<std::unique_ptr<Behaviour>, PoolAllocator<std::unique_ptr<Behaviour>>>;

    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs wake/enable or disable hooks before returning, in hierarchy order.
    void setActive(bool active);

    // Marked for removal (destroy was called); freed at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }

    const BehaviourList& behaviours() const { return behaviours_; }
    // First behaviour of type T (or derived), not yet removed.
    template <class T>
    T* get() const;
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    // fn(T&) for each of them, in the same order, with no list made.
    template <class T, class Fn>
    void forEachInChildren(Fn&& fn, bool includeInactive = false) const;
    // Adds a behaviour; if the object is active it wakes and enables before returning.
    template <class T>
    T* add();
    Behaviour* addByClass(const ClassInfoBase& info);

private:
    friend class World;
    friend class Visibility;
    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool keepAcrossLoads_ = false;
    bool freed_ = false;     // removal processed; memory goes at the end of this removal pass
    bool doomed_ = false;    // in the list of a removal pass being freed (that pass frees it)
    bool attached_ = false;  // part of the world's scene (not a staged load)
    Transform transform_{*this};
    BehaviourList behaviours_;
    // The last visibility pass that saw it (0: none, or forgotten since).
    std::uint64_t seenPass_ = 0;
};

}  // namespace zel

#include "platform/core/Behaviour.h"

namespace zel {

template <class T>
T* GameObject::get() const {
    for (const auto& b : behaviours_)
        if (auto* t = dynamic_cast<T*>(b.get()); t && !b->isRemoved()) return t;
    return nullptr;
}

template <class T>
T* GameObject::getInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* t = get<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    forEachInChildren<T>([&](T& t) { out.push_back(&t); }, includeInactive);
    return out;
}

template <class T, class Fn>
void GameObject::forEachInChildren(Fn&& fn, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->isRemoved()) fn(*t);
    for (Transform* c : transform_.children()) c->gameObject().forEachInChildren<T>(fn, includeInactive);
}

template <class T>
T* Behaviour::get() const {
    return object_->get<T>();
}

template <class T>
T* GameObject::add() {
    return static_cast<T*>(addByClass(BehaviourRegistry::infoFor<T>()));
}

}  // namespace zel
