// Reflection for behaviours: what a scene file may set, what scripts and
// reports may read, and which methods data may call by name.
//
// Each class writes one `static void describe(ClassInfo<T>&)` using the macros
// below, which stringize the member so a key can never drift from its field:
//   FIELD   configured from scene content (and copied by instantiate)
//   STATE   run state: readable by scripts and reports, never configured
//   STATIC  a static of the class: readable, never configured
//   METHOD  a method with no argument or one int/float/bool/string/object argument
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#define FIELD(info, Class, member) (info).template field<&Class::member>(#member)
#define STATE(info, Class, member) (info).template state<&Class::member>(#member)
#define STATIC(info, Class, member) (info).template staticField<&Class::member>(#member)
#define METHOD(info, Class, name) (info).template method<&Class::name>(#name)

namespace zel {

class Behaviour;
class GameObject;
using Json = nlohmann::json;

enum class ArgType { None, Int, Float, Bool, String, Object };
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
const char* argTypeName(ArgType t);
// Converts `in` to what a method of type `want` takes (an int serves a float
// method); false when it cannot.
bool coerceArg(const MethodArg& in, ArgType want, MethodArg& out);

// Resolves a reference slot once its target object is known (second load pass).
using ResolveFn = bool (*)(void* slot, GameObject* target, std::string& err);

class DecodeContext {
public:
    virtual ~DecodeContext() = default;
    // `path` is relative ("./Wheel", "../X") to the object being decoded, or
    // absolute ("/Canvas/pause"). Empty or null paths are not recorded.
    virtual void addReference(void* slot, std::string path, ResolveFn resolve) = 0;
};

class RemapContext {
public:
    virtual ~RemapContext() = default;
    // The copy of `original` when it lies inside the copied subtree, else itself.
    virtual GameObject* mapObject(GameObject* original) const = 0;
    virtual Behaviour* mapBehaviour(Behaviour* original) const = 0;
};

struct FieldOps {
    const char* typeName;
    bool (*decode)(void* field, const Json& j, DecodeContext& ctx, std::string& err);
    void (*encode)(const void* field, Json& out);
    void (*copy)(void* dst, const void* src, const RemapContext& remap);
    // Turns a literal (from a script) into what encode would give for this type,
    // so `= 1.8` compares equal to a float set to 1.8f. False if it cannot.
    bool (*normalize)(const Json& literal, Json& out);
};

template <class T, class Enable = void>
struct FieldTraits;  // specialised below and in FieldTraits.h

enum class FieldKind { Configured, State, Static };

struct FieldInfo {
    std::string name;
    FieldKind kind;
    const FieldOps* ops;
    void* (*address)(Behaviour*);  // ignores its argument for statics
};

struct MethodInfo {
    std::string name;
    ArgType arg;
    const void* key;  // the same key typed timers use for this method
    void (*invoke)(Behaviour*, const MethodArg&);
};

// One address per member function: the key of typed timers and named calls.
template <auto M>
struct MethodKey {
    static inline const char tag = 0;
};

class ClassInfoBase {
public:
    virtual ~ClassInfoBase() = default;
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    virtual std::unique_ptr<Behaviour> create() const = 0;

protected:
    ClassInfoBase(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}
    std::string name_;
    std::type_index type_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

template <class T>
struct MemberTraits;
template <class C, class F>
struct MemberTraits<F C::*> {
    using Class = C;
    using Type = F;
};

template <class T>
struct MethodTraits;
template <class C>
struct MethodTraits<void (C::*)()> {
    static constexpr ArgType arg = ArgType::None;
};
template <class C, class A>
struct MethodTraits<void (C::*)(A)> {
    using Arg = std::remove_cvref_t<A>;
    static constexpr ArgType arg = std::is_same_v<Arg, int>           ? ArgType::Int
                                   : std::is_same_v<Arg, float>       ? ArgType::Float
                                   : std::is_same_v<Arg, bool>        ? ArgType::Bool
                                   : std::is_same_v<Arg, std::string> ? ArgType::String
                                                                      : ArgType::Object;
};

template <class T>
class ClassInfo final : public ClassInfoBase {
public:
    explicit ClassInfo(std::string name) : ClassInfoBase(std::move(name), typeid(T)) {}

    std::unique_ptr<Behaviour> create() const override { return std::make_unique<T>(); }

    template <auto M>
    void field(const char* name) {
        addMember<M>(name, FieldKind::Configured);
    }
    template <auto M>
    void state(const char* name) {
        addMember<M>(name, FieldKind::State);
    }

    template <auto P>
    void staticField(const char* name) {
        using F = std::remove_pointer_t<decltype(P)>;
        fields_.push_back({name, FieldKind::Static, &FieldTraits<std::remove_cv_t<F>>::ops(),
                           [](Behaviour*) -> void* { return const_cast<std::remove_cv_t<F>*>(P); }});
    }

    template <auto M>
    void method(const char* name) {
        using Traits = MethodTraits<decltype(M)>;
        methods_.push_back({name, Traits::arg, &MethodKey<M>::tag, &invokeMethod<M>});
    }

private:
    template <auto M>
    void addMember(const char* name, FieldKind kind) {
        using F = typename MemberTraits<decltype(M)>::Type;
        fields_.push_back(
            {name, kind, &FieldTraits<F>::ops(), [](Behaviour* b) -> void* { return &(static_cast<T*>(b)->*M); }});
    }

    template <auto M>
    static void invokeMethod(Behaviour* b, const MethodArg& a) {
        T* self = static_cast<T*>(b);
        using Traits = MethodTraits<decltype(M)>;
        if constexpr (Traits::arg == ArgType::None) {
            (self->*M)();
        } else if constexpr (Traits::arg == ArgType::Object) {
            const auto* r = std::get_if<Ref<GameObject>>(&a);
            (self->*M)(r ? r->get() : nullptr);
        } else {
            const auto* v = std::get_if<typename Traits::Arg>(&a);
            if (v) (self->*M)(*v);
        }
    }
};

}  // namespace zel

#include "platform/core/FieldTraits.h"
