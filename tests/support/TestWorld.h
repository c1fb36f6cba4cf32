// A World for tests: headless, fixed 1/60 s frames, scenes from inline JSON
// snippets or the real content, and the log captured for assertions.
#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zel::test {

class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // withServices: the outside services' local backends as the game has them;
    // tests of the services themselves build their own.
    explicit TestWorld(bool withServices = true);
    ~TestWorld();

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }

    // Loads a scene from JSON text ({"objects": [...]}); false with the fault in lastError().
    bool loadText(const std::string& json, const std::string& name = "Test");
    // Loads a real content scene by name.
    bool loadScene(const std::string& name);
    const std::string& lastError() const { return error_; }

    // One frame of the game's main loop (overlays and services included).
    void frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Whole frames covering `seconds` of real time.
    void advance(double seconds);

    GameObject* find(const std::string& path) const;
    template <class T>
    T* get(const std::string& path) const {
        GameObject* o = find(path);
        return o ? o->get<T>() : nullptr;
    }
    bool logged(const std::string& fragment) const;
    // The folder the services keep their files in (settings, sessions, logs).
    const std::string& dataDir() const { return dataDir_; }

private:
    std::unique_ptr<World> world_;
    std::string error_;
    std::string dataDir_;
};

}  // namespace zel::test
