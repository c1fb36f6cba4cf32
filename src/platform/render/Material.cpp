// Material properties and their content description.
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/render/GpuSlot.h"
#include "platform/render/RenderFields.h"

namespace zel {

namespace {
// Stores a material's named properties and fills them from JSON. Offsets, scales and floats live
// in separate lists searched by find(): setters overwrite a match or append, so a name appears
// once per list, and getters return a default without storing it. readMaterial goes through the
// same setters and hands the texture name back as text. The kind names below are indexed by enum
// value, so their order must follow ShaderKind.
constexpr const char* kKindNames[kShaderKinds] = {"lit", "unlit", "cutout", "transparent"};
}

const char* shaderKindName(ShaderKind k) { return kKindNames[static_cast<int>(k)]; }

// The match is exact and case-sensitive; `out` is left alone when nothing matches.
bool shaderKindFromName(std::string_view name, ShaderKind& out) {
    for (int i = 0; i < kShaderKinds; ++i)
        if (name == kKindNames[i]) {
            out = static_cast<ShaderKind>(i);
            return true;
        }
    return false;
}

Material::Material(std::string name, ShaderKind kind) : shader(kind), name_(name), id_(nextResourceId()) {}

// Property lists are copied, but the texture stays shared through its pointer. The suffix
// accumulates: a copy of a copy ends in "(Instance) (Instance)".
Material::Material(const Material& o)
    : shader(o.shader),
      color(o.color),
      mainTexture(o.mainTexture),
      doubleSided(o.doubleSided),
      renderQueue(o.renderQueue),
      name_(o.name_ + " (Instance)"),
      id_(nextResourceId()),
      offsets_(o.offsets_),
      scales_(o.scales_),
      floats_(o.floats_) {}

// Null means the name was never set, which tells the setters to append and the getters to use
// their default.
Material::Entry* Material::find(PooledList<Entry>& v, std::string_view n) {
    for (Entry& e : v)
        if (e.name == n) return &e;
    return nullptr;
}

const Material::Entry* Material::find(const PooledList<Entry>& v, std::string_view n) {
    for (const Entry& e : v)
        if (e.name == n) return &e;
    return nullptr;
}

void Material::setTextureOffset(std::string_view p, Uv o) {
    if (Entry* e = find(offsets_, p)) {
        e->a = o.u;
        e->b = o.v;
    } else offsets_.push_back({std::string(p), o.u, o.v});
}

Uv Material::textureOffset(std::string_view p) const {
    const Entry* e = find(offsets_, p);
    return e ? Uv{e->a, e->b} : Uv{};
}

void Material::setTextureScale(std::string_view p, Uv s) {
    if (Entry* e = find(scales_, p)) {
        e->a = s.u;
        e->b = s.v;
    } else scales_.push_back({std::string(p), s.u, s.v});
}

// An unset scale is 1, 1, the neutral factor, where an unset offset is 0, 0.
Uv Material::textureScale(std::string_view p) const {
    const Entry* e = find(scales_, p);
    return e ? Uv{e->a, e->b} : Uv{1, 1};
}

void Material::setFloat(std::string_view p, float v) {
    // Floats use only the entry's first number; the second stays 0.
    if (Entry* e = find(floats_, p)) e->a = v;
    else floats_.push_back({std::string(p), v, 0});
}

float Material::getFloat(std::string_view p, float fallback) const {
    const Entry* e = find(floats_, p);
    return e ? e->a : fallback;
}

// Tells a float set to 0 from one never set, which getFloat alone cannot do.
bool Material::hasFloat(std::string_view p) const { return find(floats_, p) != nullptr; }

namespace {
bool readUv(const nlohmann::json& j, Uv& out) {
    // The size is checked before indexing, and `out` changes only when both numbers are valid.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}
}  // namespace

// Keys are applied as they are read, so a failure leaves earlier ones in place: a good "color"
// followed by a bad "offset" returns false with the colour already changed. Absent keys keep the
// material's current values.
bool readMaterial(const nlohmann::json& d, Material& m, std::string& textureName, std::string& err) {
    if (!d.is_object()) {
        err = "a material description is an object";
        return false;
    }
    // The type test must come first, since get<std::string>() throws on any other JSON type.
    if (d.contains("shader") &&
        (!d["shader"].is_string() || !shaderKindFromName(d["shader"].get<std::string>(), m.shader))) {
        err = "\"shader\" is one of lit, unlit, cutout, transparent";
        return false;
    }
    if (d.contains("color") && !colorFromJson(d["color"], m.color)) {
        err = "\"color\" is not a colour";
        return false;
    }
    // A missing or non-string texture gives an empty name, not an error, and replaces whatever the
    // caller passed in.
    textureName = d.contains("texture") && d["texture"].is_string() ? d["texture"].get<std::string>() : std::string();
    Uv uv;
    if (d.contains("offset")) {
        if (!readUv(d["offset"], uv)) {
            err = "\"offset\" is [u, v]";
            return false;
        }
        m.setTextureOffset("_MainTex", uv);
    }
    if (d.contains("scale")) {
        if (!readUv(d["scale"], uv)) {
            err = "\"scale\" is [u, v]";
            return false;
        }
        m.setTextureScale("_MainTex", uv);
    }
    if (d.contains("floats")) {
        if (!d["floats"].is_object()) {
            err = "\"floats\" is an object of numbers";
            return false;
        }
        for (auto it = d["floats"].begin(); it != d["floats"].end(); ++it) {
            if (!it.value().is_number()) {
                err = "float \"" + it.key() + "\" is not a number";
                return false;
            }
            m.setFloat(it.key(), it.value().get<float>());
        }
    }
    // A value that is present but not boolean counts as false, whereas a renderQueue that is not
    // an integer, such as 10.0, is ignored and the old queue stays.
    if (d.contains("doubleSided")) m.doubleSided = d["doubleSided"].is_boolean() && d["doubleSided"].get<bool>();
    if (d.contains("renderQueue") && d["renderQueue"].is_number_integer()) m.renderQueue = d["renderQueue"].get<int>();
    return true;
}

}  // namespace zel
