// How each field type is read from scene files, written to reports, copied by
// instantiate and compared by scripts. Plain types live in FieldTraits.cpp (the
// only place that needs the whole JSON library); containers, references and
// enumerations are templates over small helpers declared here.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Color.h"

namespace zel {

// --- helpers the templates use without the full JSON header -------------------
bool jsonIsArray(const Json& j);
bool jsonIsNull(const Json& j);
bool jsonIsString(const Json& j);
std::size_t jsonSize(const Json& j);
// Returns a reference into j, so it lasts only as long as j is neither changed nor destroyed.
const Json& jsonAt(const Json& j, std::size_t i);
void jsonSetArray(Json& j);
// j must be an array or null. The result is a new null element to encode into.
Json& jsonAppend(Json& j);
void jsonSetNull(Json& j);
void jsonSetString(Json& j, const std::string& s);
bool jsonGetString(const Json& j, std::string& out);
// True only for a whole number that fits; a float with no fraction counts as whole.
bool jsonToInt(const Json& j, long long& out);
std::string jsonDescribe(const Json& j);  // short text of a value for error lines

// Joins the names from the root down, each with a slash before it: Hand under Arm under Body gives
// "/Body/Arm/Hand". A null object gives an empty string.
std::string objectPath(const GameObject* obj);
// Null in gives null out.
GameObject* ownerObject(Behaviour* b);
// First behaviour, in the object's own order, that is not removed and that match accepts; null if
// there is none or obj is null. match is a plain function pointer, so a lambda passed here can't
// capture.
Behaviour* findBehaviour(GameObject* obj, bool (*match)(Behaviour*));

// Declares the specialisation only; ops() is defined in FieldTraits.cpp. A new plain type needs
// both a line in this list and a definition there, or linking fails.
#define ZEL_PLAIN_FIELD(T)            \
    template <>                       \
    struct FieldTraits<T> {           \
        static const FieldOps& ops(); \
    };
ZEL_PLAIN_FIELD(bool)
ZEL_PLAIN_FIELD(int)
ZEL_PLAIN_FIELD(float)
ZEL_PLAIN_FIELD(double)
ZEL_PLAIN_FIELD(std::string)
ZEL_PLAIN_FIELD(PooledString)
ZEL_PLAIN_FIELD(Vec3)
ZEL_PLAIN_FIELD(Quat)
ZEL_PLAIN_FIELD(Color)
#undef ZEL_PLAIN_FIELD

// Enumerations are stored as their whole-number value.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    // One table for each enumeration type. Encode and normalize borrow the int codec, so a field
    // and a literal take the same form when compared.
    static const FieldOps& ops() {
        static const FieldOps o{
            "enumeration (whole number)",
            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                long long v;
                if (!jsonToInt(j, v)) {
                    err = "a whole number, got " + jsonDescribe(j);
                    return false;
                }
                *static_cast<E*>(f) = static_cast<E>(v);
                return true;
            },
            [](const void* f, Json& out) {
                // Goes through a real int because the int encoder reads its argument as one,
                // whatever the enumeration's underlying type and size.
                int iv = static_cast<int>(*static_cast<const E*>(f));
                FieldTraits<int>::ops().encode(&iv, out);
            },
            [](void* d, const void* s, const RemapContext&) { *static_cast<E*>(d) = *static_cast<const E*>(s); },
            FieldTraits<int>::ops().normalize};
        return o;
    }
};

// Handles a list by running the element type's codec on each slot, so lists of references or of
// lists work too. Elements need an address of their own, which rules out std::vector<bool>.
template <class E, class A>
struct FieldTraits<std::vector<E, A>> {
    static const FieldOps& ops() {
        // Static because the table below is given its c_str(), so the text has to live as long as
        // the table. Names nest: a list of lists of int reads "list of list of int".
        static const std::string name = std::string("list of ") + FieldTraits<E>::ops().typeName;
        static const FieldOps o{name.c_str(),
                                [](void* f, const Json& j, DecodeContext& ctx, std::string& err) {
                                    if (!jsonIsArray(j)) {
                                        err = "a list, got " + jsonDescribe(j);
                                        return false;
                                    }
                                    auto& v = *static_cast<std::vector<E, A>*>(f);
                                    // Emptied before resizing so that each element starts from its
                                    // default and not from a value of the old list.
                                    v.clear();
                                    v.resize(jsonSize(j));  // sized once: reference slots stay put
                                    for (std::size_t i = 0; i < v.size(); ++i) {
                                        if (!FieldTraits<E>::ops().decode(&v[i], jsonAt(j, i), ctx, err)) {
                                            // Each level puts its index in front, so a fault in a
                                            // nested list reads "element 1: element 0: ...".
                                            // Decoding stops at the first bad element.
                                            err = "element " + std::to_string(i) + ": " + err;
                                            return false;
                                        }
                                    }
                                    return true;
                                },
                                [](const void* f, Json& out) {
                                    // Done before the loop so that an empty list is written as []
                                    // and not left as whatever out held.
                                    jsonSetArray(out);
                                    for (const E& e : *static_cast<const std::vector<E, A>*>(f))
                                        FieldTraits<E>::ops().encode(&e, jsonAppend(out));
                                },
                                [](void* d, const void* s, const RemapContext& r) {
                                    auto& dv = *static_cast<std::vector<E, A>*>(d);
                                    const auto& sv = *static_cast<const std::vector<E, A>*>(s);
                                    // Elements are copied one by one, not by assigning the vector,
                                    // so that each passes through its own codec and references
                                    // inside are remapped.
                                    dv.resize(sv.size());
                                    for (std::size_t i = 0; i < sv.size(); ++i)
                                        FieldTraits<E>::ops().copy(&dv[i], &sv[i], r);
                                },
                                nullptr};
        return o;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    // Runs after decoding, when the path has been turned into an object, and fills the slot that
    // decode registered.
    static bool resolve(void* slot, GameObject* target, std::string& err) {
        auto& ref = *static_cast<Ref<T>*>(slot);
        if constexpr (std::is_same_v<T, GameObject>) {
            ref = target;
            return true;
        } else {
            // dynamic_cast also accepts classes derived from T. With several matches on one
            // object, the first in its list is taken.
            Behaviour* b = findBehaviour(target, [](Behaviour* c) { return dynamic_cast<T*>(c) != nullptr; });
            if (!b) {
                err = "an object with the referenced behaviour";
                return false;
            }
            // The search matched only behaviours that are a T, so the unchecked cast holds.
            ref = static_cast<T*>(b);
            return true;
        }
    }
    static const FieldOps& ops() {
        static const FieldOps o{"object reference (path)",
                                [](void* f, const Json& j, DecodeContext& ctx, std::string& err) {
                                    *static_cast<Ref<T>*>(f) = nullptr;
                                    if (jsonIsNull(j)) return true;
                                    std::string path;
                                    if (!jsonGetString(j, path)) {
                                        err = "a path string or null, got " + jsonDescribe(j);
                                        return false;
                                    }
                                    // An empty path is treated like null: the reference stays null
                                    // and no lookup is registered. Otherwise f must stay at its
                                    // address until resolve has run.
                                    if (!path.empty()) ctx.addReference(f, path, &resolve);
                                    return true;
                                },
                                [](const void* f, Json& out) {
                                    T* t = static_cast<const Ref<T>*>(f)->get();
                                    if (!t) {
                                        jsonSetNull(out);
                                        return;
                                    }
                                    // A behaviour is written as the path of the object that owns
                                    // it, the same form decode takes. Its class is not in the
                                    // text, as T supplies it on reading.
                                    if constexpr (std::is_same_v<T, GameObject>) jsonSetString(out, objectPath(t));
                                    else jsonSetString(out, objectPath(ownerObject(t)));
                                },
                                [](void* d, const void* s, const RemapContext& r) {
                                    T* t = static_cast<const Ref<T>*>(s)->get();
                                    // The context chooses what the copy refers to. A null
                                    // behaviour is kept null without asking it.
                                    if constexpr (std::is_same_v<T, GameObject>)
                                        *static_cast<Ref<T>*>(d) = r.mapObject(t);
                                    else *static_cast<Ref<T>*>(d) = t ? static_cast<T*>(r.mapBehaviour(t)) : nullptr;
                                },
                                nullptr};
        return o;
    }
};

// A call that data names: a target object, a method registered by one of its
// behaviours, and an optional constant argument. Resolved and type-checked when
// the scene loads; fired by buttons, colliders and keys.
struct Binding {
    // Path as given in the data; resolving fills targetObject and leaves this text alone.
    std::string target;
    std::string method;
    // Holds the type the JSON suggested until the binding is resolved, then the type the method
    // takes.
    MethodArg arg;
    // Null until resolveBinding succeeds.
    Ref<GameObject> targetObject;

    // Judged by the method name alone, so a default-made or null binding counts as empty.
    bool empty() const { return method.empty(); }
    // Calls the method on every behaviour of the target that registers it.
    void fire() const;
};

// Written by hand because the macro is already undefined here and its list stands above the
// definition of Binding.
template <>
struct FieldTraits<Binding> {
    static const FieldOps& ops();
};

}  // namespace zel
