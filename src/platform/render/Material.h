// How a surface is drawn: a shader kind, a colour, a main texture, texture
// offsets and scales by property name ("_MainTex" moves the main texture;
// other names are kept for game code that reads them back) and float
// properties ("_Cutoff" is the alpha cut-off).
//
// Sharing: materials named in content are shared by every renderer that names
// them; a renderer's material(i) is its own copy made on first access. Each
// material has its own id, and draw calls are batched by that id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/BlockPool.h"
#include "platform/core/Color.h"

namespace zel {

class Texture;

enum class ShaderKind {
    Lit,          // lit colour x texture
    Unlit,        // texture x colour, no lighting
    Cutout,       // lit, fragments with alpha below "_Cutoff" are dropped
    Transparent,  // unlit, blended by alpha (colour alpha x texture alpha), no depth writes
};
constexpr int kShaderKinds = 4;
const char* shaderKindName(ShaderKind k);
bool shaderKindFromName(std::string_view name, ShaderKind& out);

struct Uv {
    float u = 0, v = 0;
    bool operator==(const Uv&) const = default;
};

class Material {
public:
    explicit Material(std::string name = "Default", ShaderKind kind = ShaderKind::Lit);
    // A copy has its own id (and so batches on its own).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string_view name() const { return name_; }

    // A renderer's own copies come and go with the objects (a button's pressed
    // look): from the block pool, as the objects are.
    static void* operator new(std::size_t n) { return blockpool::allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { blockpool::release(p, n); }
    std::uint64_t id() const { return id_; }

    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;  // null: plain white
    bool doubleSided = false;
    int renderQueue = 0;  // transparent ones draw in ascending queue, then far to near

    void setTextureOffset(std::string_view property, Uv offset);
    Uv textureOffset(std::string_view property) const;
    void setTextureScale(std::string_view property, Uv scale);
    Uv textureScale(std::string_view property) const;  // 1, 1 unless set
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property, float fallback = 0) const;
    bool hasFloat(std::string_view property) const;

    float cutoff() const { return getFloat("_Cutoff", 0.5f); }

private:
    struct Entry {
        std::string name;
        float a = 0, b = 0;
    };
    static Entry* find(PooledList<Entry>& v, std::string_view n);
    static const Entry* find(const PooledList<Entry>& v, std::string_view n);

    PooledString name_;
    std::uint64_t id_;
    PooledList<Entry> offsets_;
    PooledList<Entry> scales_;
    PooledList<Entry> floats_;
};

// Reads {"shader", "color", "texture", "offset", "scale", "floats", "doubleSided",
// "renderQueue"}; the texture is looked up by the caller through `texture`.
bool readMaterial(const nlohmann::json& desc, Material& out, std::string& textureName, std::string& err);

}  // namespace zel
