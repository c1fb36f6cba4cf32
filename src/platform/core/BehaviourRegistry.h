// Every behaviour class the engine can create by name: scene files name their
// classes, instantiate copies them, scripts read their fields. The game adds its
// classes folder by folder (each game folder's Register<Folder>.cpp, one
// ZEL_REGISTER line per class); a class used only from code is registered the
// first time it is added, under its own C++ name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace zel {

template <class T>
concept Describable = requires(ClassInfo<T>& info) {
    T::describe(info);
};

class BehaviourRegistry {
public:
    template <class T>
    static const ClassInfoBase& add(std::string name) {
        if (const ClassInfoBase* known = findType(typeid(T))) return *known;
        auto info = std::make_unique<ClassInfo<T>>(std::move(name));
        if constexpr (Describable<T>) T::describe(*info);
        return store(std::move(info));
    }
    template <class T>
    static const ClassInfoBase& infoFor() {
        static const ClassInfoBase& info = add<T>(shortTypeName(typeid(T)));
        return info;
    }
    static const ClassInfoBase* find(std::string_view name);
    static const ClassInfoBase* findType(std::type_index type);
    static std::vector<const ClassInfoBase*> all();
    static std::string shortTypeName(const std::type_info& t);

private:
    static const ClassInfoBase& store(std::unique_ptr<ClassInfoBase> info);
};

}  // namespace zel

// Registers a behaviour class under its own C++ name, so the name scene files
// use can never drift from the class. The one definition: every folder's
// Register<Folder>.cpp uses this.
#define ZEL_REGISTER(Class) zel::BehaviourRegistry::add<Class>(#Class)
