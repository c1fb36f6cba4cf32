// Scene files and templates: an input is a scene, optionally followed by a
// line "#---" and a template the scene can include as "fuzz/T" (the real
// templates are there too). The scene is parsed with its includes expanded,
// then every behaviour field is read as each plain field type, as the build
// would read it into a field of that type.
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/FieldTraits.h"
#include "platform/scene/SceneLoader.h"

namespace {

struct NoReferences final : zel::DecodeContext {
    void addReference(void*, std::string, zel::ResolveFn) override {}
};

// The content folder of the fuzz runs: the real templates, plus templates/fuzz.
const std::string& contentDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        const std::string d = zel::fuzz::scratchDir() + "/content";
        fs::create_directories(d + "/templates/fuzz");
        for (const auto& e : fs::directory_iterator(std::string(ZEL_CONTENT_DIR) + "/templates"))
            if (e.is_directory())
                fs::create_directory_symlink(e.path(), d + "/templates/" + e.path().filename().string());
        return d;
    }();
    return dir;
}

template <class T>
void readAs(const nlohmann::json& v) {
    T field{};
    NoReferences refs;
    std::string err;
    (void)zel::FieldTraits<T>::ops().decode(&field, v, refs, err);
}

void readFields(const nlohmann::json& obj) {
    if (!obj.is_object()) return;
    if (auto b = obj.find("behaviours"); b != obj.end() && b->is_array())
        for (const auto& beh : *b) {
            if (!beh.is_object()) continue;
            for (const auto& [key, v] : beh.items()) {
                readAs<bool>(v);
                readAs<int>(v);
                readAs<float>(v);
                readAs<double>(v);
                readAs<std::string>(v);
                readAs<zel::Vec3>(v);
                readAs<zel::Quat>(v);
                readAs<zel::Color>(v);
                readAs<std::vector<float>>(v);
                readAs<std::vector<std::string>>(v);
                readAs<std::vector<zel::Vec3>>(v);
            }
        }
    if (auto c = obj.find("children"); c != obj.end() && c->is_array())
        for (const auto& child : *c) readFields(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view scene, tpl;
    zel::fuzz::splitAtMark(zel::fuzz::asText(data, size), scene, tpl);
    zel::fuzz::writeFile(contentDir() + "/templates/fuzz/T.json", tpl);
    std::string err;
    auto parsed = zel::parseSceneText(std::string(scene), "Fuzz", "Fuzz.json", contentDir(), err);
    if (!parsed) return 0;
    for (const auto& o : parsed->doc["objects"]) readFields(o);
    return 0;
}
