// Field codecs of the plain types, and the JSON helpers the templates use.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/ContentJson.h"
#include "platform/core/GameObject.h"

namespace zel {

// Turns JSON values into typed fields and back, behind type-erased tables of functions. Each ops()
// builds one static FieldOps on first use, with a type name and functions to decode, encode, copy
// and, where given, normalize a literal. Decode refuses JSON of the wrong shape and fills err with
// what was wanted. Bindings take two steps: decode stores the names and registers the slot, and
// resolveBinding later finds the method and converts the argument. The small json functions at the
// top let templates work on Json without its full header.
bool jsonIsArray(const Json& j) { return j.is_array(); }
bool jsonIsNull(const Json& j) { return j.is_null(); }
bool jsonIsString(const Json& j) { return j.is_string(); }
// For an array this is the element count, but an object gives its member count and null gives 0,
// so callers test jsonIsArray first.
std::size_t jsonSize(const Json& j) { return j.size(); }
// Uses at(), so an index past the end throws instead of reading outside the array.
const Json& jsonAt(const Json& j, std::size_t i) { return j.at(i); }
void jsonSetArray(Json& j) { j = Json::array(); }
// Appends a null and hands back a reference for the caller to fill in. The next append may
// reallocate the array, so use the reference before appending again.
Json& jsonAppend(Json& j) {
    j.push_back(nullptr);
    return j.back();
}
void jsonSetNull(Json& j) { j = nullptr; }
void jsonSetString(Json& j, const std::string& s) { j = s; }
// On a value that is not a string, out keeps what it held.
bool jsonGetString(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
// Accepts whole numbers however they are written: 3 and 3.0 both give 3, while 3.5, true and "3"
// are refused. out is written only on success.
bool jsonToInt(const Json& j, long long& out) {
    // Must come before the integer branch: is_number_integer is also true for unsigned values, and
    // one above long long's maximum would wrap to a negative number there.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > std::numeric_limits<long long>::max()) return false;
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    if (j.is_number_float()) {
        // NaN fails the floor test because it is unequal to itself. Infinity passes that test but
        // is caught by the range limits, which sit just inside long long's range of about 9.22e18.
        double d = j.get<double>();
        // Checked while a double: casting one past long long's range is undefined.
        if (std::floor(d) != d || d < -9.2e18 || d > 9.2e18) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}
std::string jsonDescribe(const Json& j) { return describeJson(j, 40); }

namespace {

// Copy step for types that hold no object references, so the RemapContext goes unused. Both
// pointers must point to live objects of exactly type T, since this assigns and does not
// construct.
template <class T>
void copyPlain(void* d, const void* s, const RemapContext&) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}

// Integers count as numbers here, so 2 reads as 2.0; booleans and numeric strings do not.
bool readNumber(const Json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}

// Takes [x, y, z] or {"x", "y", "z"}. v is assigned only once all three parts have proved to be
// numbers, so decode can pass the field itself and a failure leaves it unchanged.
bool readVec3(const Json& j, Vec3& v) {
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
        v = {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
        return true;
    }
    // The contains tests must stay in front: operator[] on a const Json has no defined result for
    // a missing key.
    if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("z") && j["x"].is_number() &&
        j["y"].is_number() && j["z"].is_number()) {
        v = {j["x"].get<double>(), j["y"].get<double>(), j["z"].get<double>()};
        return true;
    }
    return false;
}

// Passes the literal on unchanged and reports success for any shape, as only decode checks the
// shape of these types.
bool normalizeSame(const Json& lit, Json& out) {
    out = lit;
    return true;
}

}  // namespace

// Only JSON true and false are accepted. 0, 1 and "true" are refused in both decode and normalize.
const FieldOps& FieldTraits<bool>::ops() {
    static const FieldOps o{"bool",
                            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                if (!j.is_boolean()) {
                                    err = "true or false, got " + jsonDescribe(j);
                                    return false;
                                }
                                *static_cast<bool*>(f) = j.get<bool>();
                                return true;
                            },
                            [](const void* f, Json& out) { out = *static_cast<const bool*>(f); }, copyPlain<bool>,
                            [](const Json& lit, Json& out) {
                                if (!lit.is_boolean()) return false;
                                out = lit;
                                return true;
                            }};
    return o;
}

// Decode goes through long long so the range can be checked before narrowing: 3000000000 is
// refused instead of wrapping into an int.
const FieldOps& FieldTraits<int>::ops() {
    static const FieldOps o{
        "int",
        [](void* f, const Json& j, DecodeContext&, std::string& err) {
            long long v;
            // jsonToInt has to be the first operand: v has no value until it succeeds, and the
            // short circuit keeps the comparisons from reading it.
            if (!jsonToInt(j, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                err = "a whole number, got " + jsonDescribe(j);
                return false;
            }
            *static_cast<int*>(f) = static_cast<int>(v);
            return true;
        },
        [](const void* f, Json& out) { out = *static_cast<const int*>(f); }, copyPlain<int>,
        [](const Json& lit, Json& out) {
            long long v;
            if (!jsonToInt(lit, v)) return false;
            // Stored as an integer, so a literal 3.0 becomes 3, as encode writes it.
            out = v;
            return true;
        }};
    return o;
}

// JSON numbers are read as double and narrowed to float. Encode widens them back, which is exact
// but shows the float's rounding.
const FieldOps& FieldTraits<float>::ops() {
    static const FieldOps o{"float",
                            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                double d;
                                if (!readNumber(j, d)) {
                                    err = "a number, got " + jsonDescribe(j);
                                    return false;
                                }
                                *static_cast<float*>(f) = static_cast<float>(d);
                                return true;
                            },
                            [](const void* f, Json& out) { out = static_cast<double>(*static_cast<const float*>(f)); },
                            copyPlain<float>,
                            // Read in the field's own type: "1.8" becomes 1.8f, then widened like encode does.
                            [](const Json& lit, Json& out) {
                                double d;
                                if (!readNumber(lit, d)) return false;
                                // 1.8 comes out as about 1.79999995, the same double that encode
                                // gives for a field holding 1.8f. Without the trip through float
                                // the two would compare unequal.
                                out = static_cast<double>(static_cast<float>(d));
                                return true;
                            }};
    return o;
}

// Same shape as the float codec but without narrowing, so a fractional literal needs no rounding
// to match the field.
const FieldOps& FieldTraits<double>::ops() {
    static const FieldOps o{"number",
                            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                double d;
                                if (!readNumber(j, d)) {
                                    err = "a number, got " + jsonDescribe(j);
                                    return false;
                                }
                                *static_cast<double*>(f) = d;
                                return true;
                            },
                            [](const void* f, Json& out) { out = *static_cast<const double*>(f); }, copyPlain<double>,
                            [](const Json& lit, Json& out) {
                                double d;
                                if (!readNumber(lit, d)) return false;
                                out = d;
                                return true;
                            }};
    return o;
}

namespace {
// A string field, whichever memory its text lives in: the same in content,
// scripts and reports.
template <class S>
const FieldOps& stringOps() {
    // A static inside a template: each S has its own table, with copy and assignment compiled for
    // that string type, while the type name reads the same for both.
    static const FieldOps o{"string",
                            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                if (!j.is_string()) {
                                    err = "a string, got " + jsonDescribe(j);
                                    return false;
                                }
                                *static_cast<S*>(f) = j.get_ref<const std::string&>();
                                return true;
                            },
                            [](const void* f, Json& out) {
                                // Built from pointer and length because S need not be std::string;
                                // passing the size also keeps zero bytes inside the text.
                                const S& s = *static_cast<const S*>(f);
                                out = std::string(s.data(), s.size());
                            },
                            copyPlain<S>,
                            [](const Json& lit, Json& out) {
                                // A literal that is not a string is turned into its JSON text, so
                                // 5 becomes "5" and true becomes "true". This step has no failing
                                // case.
                                out = lit.is_string() ? lit : Json(lit.dump());
                                return true;
                            }};
    return o;
}
}  // namespace

const FieldOps& FieldTraits<std::string>::ops() { return stringOps<std::string>(); }
const FieldOps& FieldTraits<PooledString>::ops() { return stringOps<PooledString>(); }

// Decode takes both forms that readVec3 knows, but encode writes only the array, so a field read
// from {"x": 1, "y": 2, "z": 3} is written as three numbers in a list.
const FieldOps& FieldTraits<Vec3>::ops() {
    static const FieldOps o{"vector [x, y, z]",
                            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                if (!readVec3(j, *static_cast<Vec3*>(f))) {
                                    err = "[x, y, z], got " + jsonDescribe(j);
                                    return false;
                                }
                                return true;
                            },
                            [](const void* f, Json& out) {
                                const Vec3& v = *static_cast<const Vec3*>(f);
                                out = Json::array({v.x, v.y, v.z});
                            },
                            copyPlain<Vec3>, normalizeSame};
    return o;
}

// The length of the array picks the meaning: four numbers are the quaternion's own components,
// three are Euler degrees. Encode writes Euler degrees in either case, so a rotation given as four
// numbers is reported as three.
const FieldOps& FieldTraits<Quat>::ops() {
    static const FieldOps o{
        "rotation (Euler degrees [x, y, z])",
        [](void* f, const Json& j, DecodeContext&, std::string& err) {
            Vec3 e;
            // Raw components are normalised because hand-written or rounded values need not have
            // unit length. A list of four with a non-number in it falls through to readVec3, which
            // refuses it for its length and so yields the error below.
            if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() &&
                j[3].is_number()) {
                *static_cast<Quat*>(f) =
                    Quat{j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()}.normalized();
                return true;
            }
            if (!readVec3(j, e)) {
                err = "Euler degrees [x, y, z], got " + jsonDescribe(j);
                return false;
            }
            *static_cast<Quat*>(f) = Quat::fromEuler(e);
            return true;
        },
        [](const void* f, Json& out) {
            Vec3 e = static_cast<const Quat*>(f)->eulerAngles();
            out = Json::array({e.x, e.y, e.z});
        },
        copyPlain<Quat>, normalizeSame};
    return o;
}

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or {"r", "g", "b"[, "a"]}.
namespace {
// c is assigned only after every part has been checked, so a refused value leaves the field as it
// was.
bool readColor(const Json& j, Color& c) {
    auto num = [](const Json& v) { return v.is_number(); };
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& v : j)
            if (!num(v)) return false;
        // A missing alpha means opaque: [1, 0.5, 0] is read as 1, 0.5, 0, 1.
        c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    // Alpha may be left out, but if the key is there it must be a number; a wrong type is refused
    // and not replaced by the default.
    if (j.is_object() && j.contains("r") && j.contains("g") && j.contains("b") && num(j["r"]) && num(j["g"]) &&
        num(j["b"]) && (!j.contains("a") || num(j["a"]))) {
        c = {j["r"].get<float>(), j["g"].get<float>(), j["b"].get<float>(),
             j.contains("a") ? j["a"].get<float>() : 1.0f};
        return true;
    }
    return false;
}
}  // namespace

// Encode writes four numbers even when the content gave three, and normalize does the same to
// literals.
const FieldOps& FieldTraits<Color>::ops() {
    static const FieldOps o{"colour [r, g, b, a]",
                            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                if (!readColor(j, *static_cast<Color*>(f))) {
                                    err = "[r, g, b] or [r, g, b, a], got " + jsonDescribe(j);
                                    return false;
                                }
                                return true;
                            },
                            [](const void* f, Json& out) {
                                const Color& c = *static_cast<const Color*>(f);
                                out = Json::array({static_cast<double>(c.r), static_cast<double>(c.g),
                                                   static_cast<double>(c.b), static_cast<double>(c.a)});
                            },
                            copyPlain<Color>,
                            // Read as floats like the field, then widened like encode does.
                            [](const Json& lit, Json& out) {
                                Color c;
                                if (!readColor(lit, c)) return false;
                                // Writing alpha out lets the literal [1, 0, 0] match a field
                                // reported as [1, 0, 0, 1].
                                out = Json::array({static_cast<double>(c.r), static_cast<double>(c.g),
                                                   static_cast<double>(c.b), static_cast<double>(c.a)});
                                return true;
                            }};
    return o;
}

// --- bindings ------------------------------------------------------------------

namespace {
// Picks the argument's type from the JSON alone, since the method is not known yet: 2 is held as
// an int, 2.0 as a float, null as no argument. resolveBinding converts it later to what the method
// takes. Arrays and objects are refused.
bool argFromJson(const Json& j, MethodArg& out) {
    if (j.is_null()) {
        out = std::monostate{};
        return true;
    }
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<int>();
        return true;
    }
    if (j.is_number_float()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    return false;
}

// Second step of reading a binding, run once the target is found. slot must be the Binding that
// decode registered, and target must not be null. The first behaviour with a method of that name
// settles the argument type; if the argument can't be converted to it, the search ends in an error
// and later behaviours are not tried.
bool resolveBinding(void* slot, GameObject* target, std::string& err) {
    auto& b = *static_cast<Binding*>(slot);
    for (const auto& beh : target->behaviours()) {
        const MethodInfo* m = beh->classInfo().findMethod(b.method);
        if (!m) continue;
        // Converted into a separate variable, so b.arg is replaced only on success and from then
        // on holds the method's own argument type.
        MethodArg coerced;
        if (!coerceArg(b.arg, m->arg, coerced)) {
            err =
                "an argument of type " + std::string(argTypeName(m->arg)) + " for " + beh->className() + "." + b.method;
            return false;
        }
        b.arg = coerced;
        b.targetObject = target;
        return true;
    }
    err = "a behaviour on " + objectPath(target) + " with a method \"" + b.method + "\"";
    return false;
}
}  // namespace

// The table has no normalize function, so that pointer must be tested before it is called.
const FieldOps& FieldTraits<Binding>::ops() {
    static const FieldOps o{"binding {target, method, arg}",
                            [](void* f, const Json& j, DecodeContext& ctx, std::string& err) {
                                auto& b = *static_cast<Binding*>(f);
                                // Clears the slot first, so an earlier target, argument or
                                // resolved object can't survive into the new value. With null in
                                // the JSON, the cleared binding is the result.
                                b = Binding{};
                                if (j.is_null()) return true;
                                if (!j.is_object() || !j.contains("target") || !j.contains("method") ||
                                    !j["target"].is_string() || !j["method"].is_string()) {
                                    err = "{\"target\": path, \"method\": name[, \"arg\": value]}, got " +
                                          jsonDescribe(j);
                                    return false;
                                }
                                b.target = j["target"].get<std::string>();
                                b.method = j["method"].get<std::string>();
                                if (j.contains("arg") && !argFromJson(j["arg"], b.arg)) {
                                    err = "an argument that is a number, bool or string";
                                    return false;
                                }
                                // Only the path is known here, so the lookup is left to
                                // resolveBinding. It writes through f, which means the Binding
                                // must not move before then.
                                ctx.addReference(f, b.target, &resolveBinding);
                                return true;
                            },
                            [](const void* f, Json& out) {
                                const auto& b = *static_cast<const Binding*>(f);
                                // Null is also what decode reads as an empty binding, so the two
                                // agree.
                                if (b.empty()) {
                                    out = nullptr;
                                    return;
                                }
                                out = Json{{"target", b.target}, {"method", b.method}};
                            },
                            [](void* d, const void* s, const RemapContext& r) {
                                // Copies all members first, then replaces the object pointer with
                                // the one mapObject gives for the copy. The target path stays the
                                // text of the source.
                                auto& dst = *static_cast<Binding*>(d);
                                dst = *static_cast<const Binding*>(s);
                                dst.targetObject = r.mapObject(dst.targetObject.get());
                            },
                            nullptr};
    return o;
}

}  // namespace zel
