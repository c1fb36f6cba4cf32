// The class registry, and the small reflection helpers of ClassInfo.
#include "platform/core/BehaviourRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Messages.h"

namespace zel {

namespace {
// Keeps one description per behaviour class and uses it to call methods by name. infos owns the
// descriptions, while byName and byType hold plain pointers to them; these stay valid as the
// vector grows because each description is its own allocation. Registration passes through
// store(), and sendMessage() later asks each behaviour's description for a method, fits the
// argument with coerceArg() and invokes it.
struct Registry {
    std::vector<std::unique_ptr<ClassInfoBase>> infos;
    std::map<std::string, const ClassInfoBase*, std::less<>> byName;
    std::map<std::type_index, const ClassInfoBase*> byType;
};
Registry& registry() {
    // Built on first use, so classes can be registered during static initialisation, whatever the
    // order of source files.
    static Registry r;
    return r;
}
}  // namespace

const ClassInfoBase& BehaviourRegistry::store(std::unique_ptr<ClassInfoBase> info) {
    auto& r = registry();
    const ClassInfoBase* raw = info.get();
    r.infos.push_back(std::move(info));
    // emplace keeps an existing entry: if two types share a name, the name still finds the first,
    // and the second is reached by type.
    r.byName.emplace(raw->name(), raw);
    r.byType.emplace(raw->type(), raw);
    return *raw;
}

const ClassInfoBase* BehaviourRegistry::find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ClassInfoBase* BehaviourRegistry::findType(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const ClassInfoBase*> BehaviourRegistry::all() {
    std::vector<const ClassInfoBase*> out;
    for (auto& i : registry().infos) out.push_back(i.get());
    return out;
}

std::string BehaviourRegistry::shortTypeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    // Falls back to the raw compiler name when demangling fails. The demangled text is allocated
    // with malloc, hence std::free, which accepts null.
    std::string name = status == 0 && d ? d : t.name();
    std::free(d);
    // Drop namespaces and template arguments' outer scopes: "zel::Foo" -> "Foo".
    std::size_t cut = name.rfind("::", name.find('<'));
    // The search for "::" starts at the first '<', so "zel::Foo<zel::Bar>" becomes "Foo<zel::Bar>"
    // and the argument keeps its scope.
    if (cut != std::string::npos) name = name.substr(cut + 2);
    return name;
}

const FieldInfo* ClassInfoBase::findField(std::string_view n) const {
    for (const auto& f : fields_)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfoBase::findMethod(std::string_view n) const {
    for (const auto& m : methods_)
        if (m.name == n) return &m;
    return nullptr;
}

const char* argTypeName(ArgType t) {
    switch (t) {
        case ArgType::None: return "no argument";
        case ArgType::Int: return "int";
        case ArgType::Float: return "float";
        case ArgType::Bool: return "bool";
        case ArgType::String: return "string";
        case ArgType::Object: return "object";
    }
    return "?";
}

// Writes out only on success; a refused conversion leaves it untouched.
bool coerceArg(const MethodArg& in, ArgType want, MethodArg& out) {
    switch (want) {
        // A method without a parameter accepts any argument and drops it.
        case ArgType::None: out = std::monostate{}; return true;
        case ArgType::Int:
            if (auto* i = std::get_if<int>(&in)) {
                out = *i;
                return true;
            }
            return false;
        case ArgType::Float:
            if (auto* f = std::get_if<float>(&in)) {
                out = *f;
                return true;
            }
            // Only this direction converts: int 3 serves a float method as 3.0, but a float is
            // refused by an int method.
            if (auto* i = std::get_if<int>(&in)) {
                out = static_cast<float>(*i);
                return true;
            }
            return false;
        case ArgType::Bool:
            if (auto* b = std::get_if<bool>(&in)) {
                out = *b;
                return true;
            }
            return false;
        case ArgType::String:
            if (auto* s = std::get_if<std::string>(&in)) {
                out = *s;
                return true;
            }
            return false;
        case ArgType::Object:
            if (auto* r = std::get_if<Ref<GameObject>>(&in)) {
                out = *r;
                return true;
            }
            // No argument stands for an empty object reference.
            if (std::holds_alternative<std::monostate>(in)) {
                out = Ref<GameObject>();
                return true;
            }
            return false;
    }
    return false;
}

// Returns how many behaviours ran the method; those that lack it or cannot take the argument are
// skipped silently.
int sendMessage(GameObject& obj, std::string_view method, const MethodArg& arg) {
    int delivered = 0;
    // Index loop: a receiver may add behaviours to the object.
    for (std::size_t i = 0; i < obj.behaviours().size(); ++i) {
        // Fetched anew on each pass, since a receiver that adds behaviours may make the list
        // reallocate.
        Behaviour* b = obj.behaviours()[i].get();
        // Checked just before the call, so a behaviour marked as removed by an earlier receiver
        // gets nothing.
        if (b->isRemoved()) continue;
        const MethodInfo* m = b->classInfo().findMethod(method);
        if (!m) continue;
        MethodArg a;
        if (!coerceArg(arg, m->arg, a)) continue;
        m->invoke(b, a);
        ++delivered;
    }
    return delivered;
}

void Binding::fire() const {
    // A target that no longer resolves makes this a no-op, and the delivery count is ignored.
    if (GameObject* t = targetObject.get()) sendMessage(*t, method, arg);
}

}  // namespace zel
