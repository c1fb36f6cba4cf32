// Colour and named-enumeration codecs.
#include "platform/render/RenderFields.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zel {

namespace {

// Each digit shifts the value by 16, so "80" becomes 8 * 16 + 0 = 128 and out about 0.502.
// Dividing by 255 fits exactly two digits, which is what the caller passes.
bool hexDigits(std::string_view s, float& out) {
    int v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        v = v * 16 + d;
    }
    out = v / 255.0f;
    return true;
}

std::string namesList(const char* const* names, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? ", " : "") + std::string(names[i]);
    return s;
}

}  // namespace

bool colorFromJson(const Json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a three-number array is opaque. Numbers are taken as they are,
        // without clamping to 0..1.
        float v[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Parsed into a local first, so a bad digit in a later channel leaves out unchanged.
        Color c;
        std::string_view sv(s);
        if (!hexDigits(sv.substr(1, 2), c.r) || !hexDigits(sv.substr(3, 2), c.g) || !hexDigits(sv.substr(5, 2), c.b))
            return false;
        if (s.size() == 9 && !hexDigits(sv.substr(7, 2), c.a)) return false;
        out = c;
        return true;
    }
    return false;
}

// Accepts an exact name or an integer in 0..count - 1. out is written only on success and err only
// on failure.
bool enumFromJson(const Json& j, const char* const* names, int count, int& out, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (int i = 0; i < count; ++i)
            if (s == names[i]) {
                out = i;
                return true;
            }
    } else if (j.is_number_integer()) {
        // Read wide and range-checked before narrowing, so a huge number cannot wrap into a valid
        // index.
        long long v = j.get<long long>();
        if (v >= 0 && v < count) {
            out = static_cast<int>(v);
            return true;
        }
    }
    err = "one of " + namesList(names, count) + ", got " + jsonDescribe(j);
    return false;
}

void enumToJson(int value, const char* const* names, int count, Json& out) {
    // A value without a name is written as its number, which enumFromJson() would refuse to read
    // back.
    if (value >= 0 && value < count) out = names[value];
    else out = value;
}

// Decodes and encodes again so that both spellings end up equal: for LightType, 1 and "point" both
// become "point". The error text is dropped.
bool enumNormalize(const Json& lit, const char* const* names, int count, Json& out) {
    int v = 0;
    std::string err;
    if (!enumFromJson(lit, names, count, v, err)) return false;
    enumToJson(v, names, count, out);
    return true;
}

}  // namespace zel
