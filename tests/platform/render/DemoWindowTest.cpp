// The game as a person runs it: the demo scene in a window (SDL's offscreen
// driver asked for on purpose, and a real X server under Xvfb), a frame
// captured at exit that shows the scene; headless runs with and without a
// screenshot; and a machine with no display, which is refused with one line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RegisterBehaviours.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {

// The demo's sky (its main camera's background) and road, as drawn.
const Color kSky{0.56f, 0.78f, 0.95f, 1};

struct GameRun {
    fs::path dir;
    GameRun() {
        static bool registered = false;
        if (!registered) {
            registerBehaviours();
            registered = true;
        }
        std::string tmpl = (fs::temp_directory_path() / "zelvorin-window-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    ~GameRun() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    int operator()(std::vector<std::string> args) const {
        args.insert(args.begin(), "zelvorin");
        args.insert(args.end(), {"--data-dir", path("data"), "--seed", "1"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return Runner::run(static_cast<int>(argv.size()), argv.data());
    }
    nlohmann::json report() const {
        std::ifstream in(path("report.json"));
        return nlohmann::json::parse(in);
    }
};

bool near(const Color& a, const Color& b, float tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// A demo frame: not blank, sky at the top right, grey road at the bottom centre,
// the frame-rate window darkening the top-left corner.
void expectDemoFrame(const std::string& png, int w, int h, bool gui) {
    Image img;
    std::string err;
    ASSERT_TRUE(Image::readPng(png, img, err)) << err;
    ASSERT_EQ(img.width(), w);
    ASSERT_EQ(img.height(), h);
    Color sky = img.average(w * 85 / 100, h * 3 / 100, w * 97 / 100, h * 6 / 100);
    EXPECT_TRUE(near(sky, kSky, 0.03f)) << sky.r << " " << sky.g << " " << sky.b;
    Color road = img.average(w * 45 / 100, h * 70 / 100, w * 55 / 100, h * 72 / 100);
    EXPECT_NEAR(road.r, road.b, 0.06);
    EXPECT_GT(road.r, 0.12);
    EXPECT_LT(road.r, 0.4);
    double mean = 0, var = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mean += img.at(x, y).g;
    mean /= w * h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) var += (img.at(x, y).g - mean) * (img.at(x, y).g - mean);
    EXPECT_GT(std::sqrt(var / (w * h)), 20);  // plenty going on, not a blank clear
    if (gui) {
        Color corner = img.average(10, 10, 20, 20);
        EXPECT_LT(corner.b, kSky.b - 0.2f) << "the frame-rate window is missing";
    }
}

// Runs this test program again as a child for one of the DisplayChild tests.
int runChild(const std::string& prefix, const std::string& args, std::string& output) {
    std::string cmd =
        prefix + " /proc/" + std::to_string(getpid()) + "/exe --gtest_filter=DisplayChild.RunsTheGame 2>&1";
    setenv("ZEL_CHILD_ARGS", args.c_str(), 1);
    FILE* p = popen(cmd.c_str(), "r");
    unsetenv("ZEL_CHILD_ARGS");
    if (!p) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    pclose(p);
    auto at = output.find("runner exit ");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 12);
}

}  // namespace

TEST(DemoWindow, OpensOnTheDemoAndCapturesItsLastFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // asked for on purpose
    GameRun run;
    ASSERT_EQ(run({"--scene", "Demo", "--frames", "40", "--size", "270x480", "--screenshot", run.path("shot.png"),
                   "--report", run.path("report.json")}),
              0);
    expectDemoFrame(run.path("shot.png"), 270, 480, true);
    nlohmann::json r = run.report()["render"];
    EXPECT_EQ(r["device"], "opengl");
    EXPECT_EQ(r["videoDriver"], "offscreen");
    EXPECT_EQ(r["views"], 2);
    EXPECT_EQ(r["framesDrawn"], 40);
    EXPECT_GT(r["drawCalls"].get<int>(), 8);
}

TEST(DemoWindow, HeadlessDrawsOffscreenOnlyForAScreenshot) {
    GameRun run;
    ASSERT_EQ(run({"--headless", "--frames", "30", "--size", "180x320", "--screenshot", run.path("shot.png"),
                   "--report", run.path("report.json")}),
              0);
    expectDemoFrame(run.path("shot.png"), 180, 320, false);
    EXPECT_EQ(run.report()["render"]["device"], "opengl");
    int drawn = run.report()["render"]["drawCalls"];

    Log::clear();
    ASSERT_EQ(run({"--headless", "--frames", "30", "--report", run.path("report.json")}), 0);
    EXPECT_TRUE(Log::contains("nothing is drawn"));
    EXPECT_EQ(run.report()["render"]["device"], "null");
    // Frames are still built: the same batches as drawn ones.
    EXPECT_EQ(run.report()["render"]["drawCalls"], drawn);
}

TEST(DemoWindow, NoDisplayIsRefusedWithOneLineSayingWhatToDo) {
    std::string out;
    int rc = runChild("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--scene Demo --frames 5", out);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("zelvorin: no display found"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_NE(out.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << out;
}

TEST(DemoWindow, RunsUnderXvfbAsOnADesktop) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    GameRun run;
    std::string out;
    int rc = runChild("xvfb-run -a -s '-screen 0 1280x1024x24' env -u SDL_VIDEODRIVER",
                      "--scene Demo --frames 40 --size 270x480 --screenshot " + run.path("shot.png") + " --report " +
                          run.path("report.json") + " --data-dir " + run.path("data"),
                      out);
    ASSERT_EQ(rc, 0) << out;
    expectDemoFrame(run.path("shot.png"), 270, 480, true);
    EXPECT_EQ(run.report()["render"]["videoDriver"], "x11");
}

// Not a test of its own: the child process of the two above.
TEST(DisplayChild, RunsTheGame) {
    const char* args = std::getenv("ZEL_CHILD_ARGS");
    if (!args) GTEST_SKIP() << "runs only as a child of the DemoWindow tests";
    std::vector<std::string> v;
    std::istringstream in(args);
    for (std::string a; in >> a;) v.push_back(a);
    registerBehaviours();
    v.insert(v.begin(), "zelvorin");
    std::vector<char*> argv;
    for (auto& a : v) argv.push_back(a.data());
    int rc = Runner::run(static_cast<int>(argv.size()), argv.data());
    std::printf("runner exit %d\n", rc);
    std::fflush(stdout);
}
