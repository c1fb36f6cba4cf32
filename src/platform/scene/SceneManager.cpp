// Scene requests and their completion at step 8 of the frame.
#include "platform/scene/SceneManager.h"

#include <chrono>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace zel {

#ifndef ZEL_CONTENT_DIR
#define ZEL_CONTENT_DIR "content"
#endif

SceneManager::SceneManager(World& world) : world_(world), contentDir_(ZEL_CONTENT_DIR) {}

SceneManager::~SceneManager() {
    for (auto& j : jobs_)
        if (j->result.valid()) j->result.wait();
}

void SceneManager::setContentDir(std::string dir) {
    contentDir_ = std::move(dir);
    aliasesLoaded_ = false;
    aliases_.clear();
}

void SceneManager::loadAliases() const {
    if (aliasesLoaded_) return;
    aliasesLoaded_ = true;
    std::ifstream in(contentDir_ + "/scenes/aliases.json");
    if (!in) return;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::error(contentDir_ + "/scenes/aliases.json: expected an object of alias: scene name");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) aliases_[it.key()] = it.value().get<std::string>();
}

std::string SceneManager::canonicalName(std::string_view requested) const {
    if (requested.empty()) return {};
    std::string name(requested);
    loadAliases();
    if (auto it = aliases_.find(name); it != aliases_.end()) name = it->second;
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
    std::ifstream probe(contentDir_ + "/scenes/" + name + ".json");
    return probe ? name : std::string();
}

bool SceneManager::install(const std::shared_ptr<ParsedScene>& scene, std::string* err) {
    std::vector<GameObject*> roots;
    std::string why;
    // Build staged first: a faulty scene never takes the running one down with it.
    if (!buildScene(world_, *scene, roots, why)) {
        Log::error(why);
        if (err) *err = why;
        return false;
    }
    world_.unloadScene();
    active_ = scene->name;
    ++loads_;
    world_.attachLoaded(roots);
    world_.notifySceneLoaded();
    return true;
}

bool SceneManager::loadNow(std::string_view name, std::string* err) {
    std::string canon = canonicalName(name);
    std::string why;
    std::shared_ptr<ParsedScene> scene = parseSceneFile(contentDir_, canon.empty() ? std::string(name) : canon, why);
    if (!scene) {
        Log::error(why);
        if (err) *err = why;
        return false;
    }
    return install(scene, err);
}

bool SceneManager::loadText(const std::string& text, const std::string& name, std::string* err) {
    std::string why;
    auto scene = parseSceneText(text, name, "<" + name + ">", contentDir_, why);
    if (!scene) {
        Log::error(why);
        if (err) *err = why;
        return false;
    }
    return install(scene, err);
}

bool SceneManager::load(std::string_view name) {
    std::string canon = canonicalName(name);
    if (canon.empty()) {
        Log::error("SceneManager: no scene named \"" + std::string(name) + "\"");
        return false;
    }
    std::string why;
    auto scene = parseSceneFile(contentDir_, canon, why);
    if (!scene) {
        Log::error(why);
        return false;
    }
    pendingSync_ = scene;
    pendingAsync_.reset();  // the later request wins
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(std::string_view name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name = canonicalName(name);
    if (op->name.empty()) {
        Log::error("SceneManager: no scene named \"" + std::string(name) + "\"");
        op->failed = true;
        op->done = true;
        return op;
    }
    auto job = std::make_unique<Job>();
    job->load = op;
    std::string dir = contentDir_, canon = op->name;
    // Framed, the worker's finish is not shown: the main thread sets `parsed` on
    // the frame the load is built, so nothing the game reads depends on timing.
    bool showParsed = !framed_;
    job->result = std::async(std::launch::async, [dir, canon, op, showParsed]() {
        ParseResult r;
        r.scene = parseSceneFile(dir, canon, r.error);
        if (showParsed) op->parsed = true;
        return r;
    });
    jobs_.push_back(std::move(job));
    pendingAsync_ = op;
    pendingSync_.reset();
    return op;
}

// A replaced request is dropped whenever its worker is done. The pending one,
// framed, is due on its frame (and waited for then); with a window, when parsed.
bool SceneManager::jobReady(Job& j) {
    if (framed_ && j.load == pendingAsync_) return --j.framesLeft <= 0;
    return j.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void SceneManager::finishPending() {
    // Collect finished background parses; only the latest request is built.
    std::shared_ptr<ParsedScene> asyncReady;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        Job& j = **it;
        if (!jobReady(j)) {
            ++it;
            continue;
        }
        ParseResult r = j.result.get();  // waits for the worker when the load is due
        if (j.load == pendingAsync_) {
            pendingAsync_->parsed = true;
            if (!r.scene) {
                Log::error(r.error);
                pendingAsync_->failed = true;
                pendingAsync_->done = true;
                pendingAsync_.reset();
            } else {
                asyncReady = r.scene;
            }
        }
        it = jobs_.erase(it);
    }
    if (pendingSync_) {
        auto scene = std::move(pendingSync_);
        pendingSync_.reset();
        install(scene, nullptr);
    } else if (asyncReady) {
        auto op = std::move(pendingAsync_);
        pendingAsync_.reset();
        op->failed = !install(asyncReady, nullptr);
        op->done = true;
    }
}

}  // namespace zel
