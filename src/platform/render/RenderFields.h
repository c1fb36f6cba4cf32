// Scene-file codecs for the renderer's enumerations, written by name
// ("center") or by number, and the colour reader of the art descriptions
// ([r, g, b(, a)] in 0..1, or "#rrggbb(aa)"). Colour fields use core's codec.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/ClassInfo.h"
#include "platform/core/Color.h"

namespace zel {

// [r, g, b], [r, g, b, a], "#rrggbb", "#rrggbbaa"; false when it is none of these.
bool colorFromJson(const Json& j, Color& out);

// Decoding and encoding of an enumeration through its names (index = value).
bool enumFromJson(const Json& j, const char* const* names, int count, int& out, std::string& err);
void enumToJson(int value, const char* const* names, int count, Json& out);
bool enumNormalize(const Json& lit, const char* const* names, int count, Json& out);

// Opt an enumeration in with: template <> struct EnumNames<E> { static constexpr std::array names{...}; };
template <class E>
struct EnumNames;

template <class E>
requires requires { EnumNames<E>::names; }
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr int kCount = static_cast<int>(EnumNames<E>::names.size());
    static const FieldOps& ops() {
        static const FieldOps o{
            "name of a value",
            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                int v = 0;
                if (!enumFromJson(j, EnumNames<E>::names.data(), kCount, v, err)) return false;
                *static_cast<E*>(f) = static_cast<E>(v);
                return true;
            },
            [](const void* f, Json& out) {
                enumToJson(static_cast<int>(*static_cast<const E*>(f)), EnumNames<E>::names.data(), kCount, out);
            },
            [](void* d, const void* s, const RemapContext&) { *static_cast<E*>(d) = *static_cast<const E*>(s); },
            [](const Json& lit, Json& out) { return enumNormalize(lit, EnumNames<E>::names.data(), kCount, out); }};
        return o;
    }
};

}  // namespace zel
