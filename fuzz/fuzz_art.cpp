// Art descriptions: an art file's meshes, textures, materials and animators are each
// built or refused with one fault line. Textures are painted at most 32x32
// here (the size rule itself is read like any other value) to keep runs quick.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/core/ContentJson.h"
#include "platform/render/Material.h"
#include "platform/render/anim/AnimatorController.h"
#include "platform/render/art/ProceduralMesh.h"
#include "platform/render/art/ProceduralTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json doc;
    std::string err;
    if (!zel::parseCappedJson(zel::fuzz::asText(data, size), doc, err) || !doc.is_object()) return 0;
    if (auto it = doc.find("meshes"); it != doc.end() && it->is_object())
        for (const auto& [name, d] : it->items()) (void)zel::buildMesh(name, d, err);
    if (auto it = doc.find("textures"); it != doc.end() && it->is_object())
        for (auto [name, d] : it->items()) {
            if (!d.is_object()) continue;
            for (const char* side : {"width", "height"})
                if (d.contains(side) && d[side].is_number()) d[side] = std::min(d[side].get<double>(), 32.0);
            if (!d.contains("width")) d["width"] = 64;
            if (!d.contains("height")) d["height"] = 64;
            zel::Image img;
            (void)zel::paintTexture(d, img, err);
        }
    if (auto it = doc.find("materials"); it != doc.end() && it->is_object())
        for (const auto& [name, d] : it->items()) {
            zel::Material m(name);
            std::string tex;
            (void)zel::readMaterial(d, m, tex, err);
        }
    if (auto it = doc.find("animators"); it != doc.end() && it->is_object())
        for (const auto& [name, d] : it->items()) {
            zel::AnimatorController c;
            (void)zel::AnimatorController::parse(d, c, err);
        }
    return 0;
}
