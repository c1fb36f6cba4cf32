// Scene-file codec of Vector2: [u, v] in, [u, v] out; a script's literal is
// read as floats so it compares equal to the stored pair.
#include "ride/Vector2.h"

#include <nlohmann/json.hpp>

namespace {

// Converts Vector2 to and from a two-number JSON array and hands the engine one table of
// operations for such fields. Decoding, encoding and literal normalisation share the same two
// helpers, so they agree on form and precision. A rejected value leaves the destination untouched.
bool readPair(const zel::Json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

zel::Json writePair(const Vector2& v) { return zel::Json::array({static_cast<double>(v.x), static_cast<double>(v.y)}); }

}  // namespace

const zel::FieldOps& zel::FieldTraits<Vector2>::ops() {
    static const FieldOps o{"pair [u, v]",
                            [](void* f, const Json& j, DecodeContext&, std::string& err) {
                                if (readPair(j, *static_cast<Vector2*>(f))) return true;
                                err = "[u, v], got " + jsonDescribe(j);
                                return false;
                            },
                            [](const void* f, Json& out) { out = writePair(*static_cast<const Vector2*>(f)); },
                            [](void* d, const void* s, const RemapContext&) {
                                *static_cast<Vector2*>(d) = *static_cast<const Vector2*>(s);
                            },
                            [](const Json& lit, Json& out) {
                                // The trip through float matters: 0.1 becomes about 0.100000001
                                // once widened back to double, exactly what writePair gives for a
                                // stored 0.1f. Comparing the raw literal would fail.
                                Vector2 v;
                                if (!readPair(lit, v)) return false;
                                out = writePair(v);
                                return true;
                            }};
    // The table is built on the first call and shared by later ones.
    return o;
}
