// A World with the overlays, a service queue and a scratch data folder, run the
// way the main loop runs it (runServiceFrame, 1/60 s frames). Backends under
// test are made on top of it with the settings each test wants; `online`
// is the network they see.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/Overlays.h"
#include "platform/sdk/ServiceQueue.h"
#include "platform/sdk/Services.h"
#include "support/TestWorld.h"

namespace zel::test {

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zel-sdk-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> out;
        std::ifstream in(file(name));
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) out.push_back(l);
        return out;
    }

private:
    std::string path_;
};

struct SdkWorld {
    static constexpr double kFrame = TestWorld::kFrame;

    TestWorld tw{false};
    Overlays overlays{[this](std::function<void()> fn) { tw->post(std::move(fn)); }};
    ServiceQueue queue{[this](std::function<void()> fn) { tw->post(std::move(fn)); }};
    ScratchDir dir;
    bool online = true;
    std::function<bool()> reachable = [this] { return online; };
    int ticks = 0;  // frames the World ran

    World& world() { return tw.world(); }
    bool frame() {
        bool ticked = runServiceFrame(world(), overlays, queue, kFrame);
        ticks += ticked;
        return ticked;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void advance(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.999)); }
    // The press a script makes, then one frame for the callbacks to arrive.
    bool press(const std::string& button) {
        bool ok = overlays.press(button);
        frame();
        return ok;
    }
};

}  // namespace zel::test
