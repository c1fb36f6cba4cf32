// Generation-checked handles. Every GameObject and Behaviour is an Object with
// a slot in one handle table; a Ref<T> names a slot and the generation it saw,
// so it reads empty as soon as its target has been freed and never dangles.
// The table is main-thread only, like every object it names.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/core/BlockPool.h"

namespace zel {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and behaviours are made and freed all through a run (every copy
    // of a template): their memory comes from the block pool.
    static void* operator new(std::size_t n) { return blockpool::allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { blockpool::release(p, n); }
    static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
    // (clang does not declare the sized global delete unless asked: the unsized one serves)
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

    std::uint32_t handleIndex() const { return index_; }
    std::uint32_t handleGeneration() const { return generation_; }

private:
    std::uint32_t index_;
    std::uint32_t generation_;
};

class HandleTable {
public:
    static Object* lookup(std::uint32_t index, std::uint32_t generation) {
        auto& slots = table();
        if (index >= slots.size()) return nullptr;
        const Slot& s = slots[index];
        return s.generation == generation ? s.object : nullptr;
    }
    static std::size_t liveCount();

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& table();
    static std::vector<std::uint32_t>& freeList();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Object* o = target;
            index_ = o->handleIndex();
            generation_ = o->handleGeneration();
        }
    }
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        // Every T is an Object through single, non-virtual inheritance.
        return static_cast<T*>(HandleTable::lookup(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    void reset() {
        index_ = 0;
        generation_ = 0;
    }

    // Same target (two empty refs are equal).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: never set
};

}  // namespace zel
