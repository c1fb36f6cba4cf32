// The run screen's content: the limits the run screen puts on a scene are
// content faults naming the field when broken (the real SeaCity scene with
// its run screen changed in one place).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

// Breaks the run screen in one place and expects the scene load to fail with an error that names
// the fault. The scene and the run screen template are read as JSON, a Breakage edits the template
// through find and behaviour, and the result replaces the scene's include entry before the whole
// text is loaded. Every case reads the files again, so edits never add up.
json readContent(zel::test::TestWorld& tw, const std::string& file) {
    std::ifstream in(tw->scenes().contentDir() + "/" + file);
    return json::parse(in);
}

// Takes one path segment per call: "TutorialParent/TiltTutorial" finds the child TutorialParent,
// then searches it for "TiltTutorial". An empty path gives the object itself, an unknown name
// gives null, and the first of equal names wins. The pointer leads into the tree, so writing
// through it edits the run screen.
json* find(json& o, const std::string& path) {
    if (path.empty()) return &o;
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& c : o["children"])
        if (c.value("name", "") == head) return find(c, slash == std::string::npos ? "" : path.substr(slash + 1));
    return nullptr;
}

// Returns a reference into the tree, so assigning to a field changes the run screen itself. A
// missing class throws, which fails the case instead of leaving the screen unbroken.
json& behaviour(json& o, const std::string& cls) {
    for (auto& b : o["behaviours"])
        if (b["class"] == cls) return b;
    throw std::runtime_error("no " + cls);
}

struct Breakage {
    const char* what;
    std::function<void(json& ui)> apply;
    const char* expect;  // part of the fault line
};

class RunScreenFaults : public ::testing::TestWithParam<Breakage> {};

TEST_P(RunScreenFaults, ABrokenLimitIsAContentFault) {
    const Breakage& b = GetParam();
    zel::test::TestWorld tw;
    json scene = readContent(tw, "scenes/SeaCity.json");
    json ui = readContent(tw, "templates/ui/RunScreen.json");
    b.apply(ui);
    // The scene only names the template, so the edited object is put in the entry's place and the
    // file on disk stays as it is.
    for (auto& o : scene["objects"])
        if (o.value("include", "") == "ui/RunScreen") o = ui;
    EXPECT_FALSE(tw.loadText(scene.dump(), "SeaCity")) << b.what;
    EXPECT_NE(tw.lastError().find(b.expect), std::string::npos) << b.what << ": " << tw.lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RunScreenFaults,
    ::testing::Values(
        Breakage{"two needle angles",
                 [](json& ui) {
                     behaviour(ui, "UIControl")["needleRotations"] = {60, 20};
                 },
                 "needleRotations"},
        Breakage{"a needle the speedometer does not read",
                 [](json& ui) { behaviour(ui, "UIControl")["speedoMeterNeedle"] = "./HUD/SpeedCanvasBar/Dial"; },
                 "SpeedBarControll.Needle"},
        Breakage{"a texture pair of one", [](json& ui) { behaviour(ui, "UIControl")["brakeButtonTex"] = {"ui.brake"}; },
                 "brakeRenderer"},
        Breakage{"a texture that does not exist",
                 [](json& ui) {
                     behaviour(ui, "UIControl")["moregamesTex"] = {"ui.more", "ui.nothing"};
                 },
                 "ui.nothing"},
        Breakage{"no UI camera", [](json& ui) { behaviour(ui, "UIControl")["UICamera"] = nullptr; }, "UICamera"},
        Breakage{
            "a tutorial without its run controller",
            [](json& ui) { behaviour(*find(ui, "TutorialParent/TiltTutorial"), "TiltTuto")["controller"] = nullptr; },
            "controller"},
        Breakage{"a second tutorial",
                 [](json& ui) {
                     // A full copy, taken before push_back can move the list's elements. The new
                     // name keeps the two siblings distinct, leaving the second TiltTuto as the
                     // fault.
                     json copy = *find(ui, "TutorialParent/TiltTutorial");
                     copy["name"] = "SecondTutorial";
                     find(ui, "TutorialParent")->at("children").push_back(copy);
                 },
                 "one TiltTuto per scene"},
        Breakage{
            "too few sound sources",
            [](json& ui) { behaviour(*find(ui, "Sound"), "SoundController")["asBg_Musics"] = {"./Music0_music_run"}; },
            "asBg_Musics"}),
    [](const auto& p) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique: "no UI camera" becomes "no_UI_camera".
        std::string n = p.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

}  // namespace
