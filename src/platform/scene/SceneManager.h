// Scenes by name: blocking and background loads, aliases ("mainMenu" reaches
// "MainMenu"; the loaded scene always reports its canonical name), objects kept
// across loads. A requested load finishes at step 8 of the frame; a background
// load parses on a worker thread and is built at step 8 of a later frame. A
// later request replaces a pending one.
//
// When a background load is built depends on the run: with a window, at the
// first step 8 after parsing finished (the wall clock decides); framed (headless
// runs and tests), at step 8 of exactly the kFramedLoadFrames-th frame counted
// from the request's, waiting for the worker then if it is not done, so the
// frame of arrival is a function of the run's inputs only.
#pragma once

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class World;
struct ParsedScene;

struct AsyncSceneLoad {
    std::string name;
    std::atomic<bool> parsed{false};  // framed: set when it is built, like done
    bool done = false;
    bool failed = false;
    // 0..0.9 while parsing, 1 once built (as engines usually report it).
    float progress() const { return done ? 1.0f : (parsed ? 0.9f : 0.0f); }
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // A background load's frames: step 8 of the first frame (the request's, if it
    // came during one) counts as 1.
    static constexpr int kFramedLoadFrames = 15;

    void setContentDir(std::string dir);
    // True (the default): background loads are built on a set frame; false: when parsed.
    void setFramedBackgroundLoads(bool framed) { framed_ = framed; }
    const std::string& contentDir() const { return contentDir_; }

    // The canonical name of a requested scene, or empty when there is none.
    std::string canonicalName(std::string_view requested) const;
    // Unloads and loads at once (start-up, tests). False, with err, on a fault.
    bool loadNow(std::string_view name, std::string* err = nullptr);
    bool loadText(const std::string& text, const std::string& name, std::string* err = nullptr);
    // Finishes at step 8 of this frame. False (and an error line) if no such scene.
    bool load(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> loadAsync(std::string_view name);
    bool loadPending() const { return pendingSync_ != nullptr || pendingAsync_ != nullptr; }

    const std::string& activeName() const { return active_; }
    int loadsDone() const { return loads_; }

    // Step 8 of the frame.
    void finishPending();

private:
    bool install(const std::shared_ptr<ParsedScene>& scene, std::string* err);
    void loadAliases() const;

    World& world_;
    std::string contentDir_;
    std::string active_;
    int loads_ = 0;
    std::shared_ptr<ParsedScene> pendingSync_;
    std::shared_ptr<AsyncSceneLoad> pendingAsync_;
    struct ParseResult {
        std::shared_ptr<ParsedScene> scene;
        std::string error;
    };
    struct Job {
        std::shared_ptr<AsyncSceneLoad> load;
        std::future<ParseResult> result;
        int framesLeft = kFramedLoadFrames;  // framed: step 8s until it is due
    };
    bool jobReady(Job& job);
    bool framed_ = true;
    std::vector<std::unique_ptr<Job>> jobs_;
    mutable bool aliasesLoaded_ = false;
    mutable std::map<std::string, std::string, std::less<>> aliases_;
};

}  // namespace zel
