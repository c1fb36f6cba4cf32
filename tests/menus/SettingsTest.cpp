// The settings panel on the real title scene: the first opening, the toggles
// (a stored 2 counts as on), the sound controller obeying at once, and the
// camera it picks with when "UICamera" is missing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "menus/SavedKeys.h"
#include "menus/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/picking/Picking.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "services/SoundController.h"
#include "support/TestWorld.h"

using namespace zel;

namespace {

using Music = SoundController::Bg_Musics;

// The title scene with its settings open; `edit` changes the scene first.
class SettingsPanel {
public:
    // The edit works on the parsed JSON before the world sees it, so a test can remove or rename
    // objects as if the scene had been stored that way. Preferences must be set up before
    // construction, because loading already reads and writes keys.
    template <class Edit>
    explicit SettingsPanel(Edit edit) {
        std::ifstream in(tw->scenes().contentDir() + "/scenes/TitleScence.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        edit(scene);
        loaded = tw.loadText(scene.dump(), "TitleScence");
        // A failed load leaves `loaded` false and skips the lookups below, which would dereference
        // missing objects. Each test therefore asserts `loaded` before it calls any helper.
        if (!loaded) return;
        tw.frames(2);
        tw.find("/UI/TitleMenu")->setActive(false);
        tw.find("/UI/SettingsMenu")->setActive(true);
        tw.frames(2);
    }
    SettingsPanel() : SettingsPanel([](nlohmann::json&) {}) {}

    void click(const std::string& name) {
        double x = 0, y = 0;
        // A failed ASSERT returns from this helper only, not from the test that called it. It also
        // needs the helper to return void.
        ASSERT_TRUE(screenPointOf(tw.world(), *tw.find("/UI/SettingsMenu/" + name), x, y));
        ScriptedInput& in = *Input::of(tw.world()).scripted();
        in.pointerDown(x, y);
        // Press and release each get a frame of their own, so the panel meets them as two separate
        // input states.
        tw.frame();
        in.pointerUp(x, y);
        tw.frame();
    }
    std::string face(const std::string& name) {
        return tw.find("/UI/SettingsMenu/" + name)->get<MeshRenderer>()->material(0).mainTexture->name();
    }
    bool musicPlays() { return SoundController::Static->source(Music::menu_music)->isPlaying(); }

    test::TestWorld tw;
    bool loaded = false;
};

// Returns a reference into the scene itself, so what the caller erases is gone from the JSON that
// gets loaded. A missing name throws, as there is no object to refer to.
nlohmann::json& child(nlohmann::json& scene, const std::string& root, const std::string& name) {
    for (auto& r : scene["objects"])
        if (r["name"] == root)
            for (auto& c : r["children"])
                if (c["name"] == name) return c;
    throw std::runtime_error("no " + name);
}

// The UI camera's object named otherwise, and every path to it with it.
void renameCamera(nlohmann::json& j) {
    // Only whole strings match: "/UI/UICamera" becomes "/UI/MenuCamera", while a longer path
    // through the camera would stay as it is.
    if (j.is_string()) {
        if (j == "/UI/UICamera") j = "/UI/MenuCamera";
        else if (j == "UICamera") j = "MenuCamera";
        return;
    }
    // Iterating an object visits its values, so keys such as "uiCamera" keep their names. Numbers,
    // booleans and nulls end the recursion here.
    if (j.is_object() || j.is_array())
        for (auto& v : j) renameCamera(v);
}

// Looks only at direct children of the root objects and removes the first match. If nothing
// matches, the scene is left unchanged without an error.
void dropChild(nlohmann::json& scene, const std::string& name) {
    for (auto& r : scene["objects"]) {
        if (!r.contains("children")) continue;
        auto& kids = r["children"];
        for (auto it = kids.begin(); it != kids.end(); ++it)
            if ((*it)["name"] == name) {
                kids.erase(it);
                // The erase invalidates the iterator, so the loop must not go on.
                return;
            }
    }
}

TEST(Settings, TheFirstOpeningWritesVibrationOnAndShowsWhatIsStored) {
    Prefs::install(nullptr);
    SettingsPanel with;  // the sound controller wrote "Sound" and "Music" first
    ASSERT_TRUE(with.loaded) << with.tw.lastError();
    EXPECT_EQ(SavedKeys::VibateDevice.get(), 1);
    EXPECT_EQ(with.face("SFX"), "title.sfxOn");
    EXPECT_EQ(with.face("MUSIC"), "title.musicOn");
    EXPECT_EQ(with.face("VIBRATE"), "title.vibrateOn");

    Prefs::install(nullptr);
    // With no sound controller to write the defaults, "Sound" stays absent and both audio toggles
    // show off. Vibration still shows on, since its default does not depend on that object.
    SettingsPanel without([](nlohmann::json& s) { dropChild(s, "Sound"); });
    ASSERT_TRUE(without.loaded) << without.tw.lastError();
    EXPECT_FALSE(SavedKeys::Sound.has());
    EXPECT_EQ(without.face("SFX"), "title.sfxOff");
    EXPECT_EQ(without.face("MUSIC"), "title.musicOff");
    EXPECT_EQ(without.face("VIBRATE"), "title.vibrateOn");
}

// Each toggle: a stored 2 shows on and turns to 0, a 0 turns to 1; the press
// shows the pressed look, the release the new state.
TEST(Settings, EachToggleFlipsItsKeyAndAStoredTwoCountsAsOn) {
    struct Row {
        const SavedKeys::IntKey* key;
        const char* button;
        const char* look;
    };
    for (const Row& r : {Row{&SavedKeys::Sound, "SFX", "title.sfx"}, Row{&SavedKeys::Music, "MUSIC", "title.music"},
                         Row{&SavedKeys::VibateDevice, "VIBRATE", "title.vibrate"}}) {
        SCOPED_TRACE(r.button);
        Prefs::install(nullptr);
        SavedKeys::Sound.set(1);
        SavedKeys::Music.set(1);
        // Must follow the two sets above: in the SFX and MUSIC rows they write the same key and
        // would replace the 2 with 1.
        r.key->set(2);
        SettingsPanel p;
        ASSERT_TRUE(p.loaded) << p.tw.lastError();
        const std::string on = std::string(r.look) + "On", off = std::string(r.look) + "Off";
        EXPECT_EQ(p.face(r.button), on);
        double x = 0, y = 0;
        // The press and release are spelled out instead of using click(), because the pressed look
        // has to be read between them.
        ASSERT_TRUE(screenPointOf(p.tw.world(), *p.tw.find(std::string("/UI/SettingsMenu/") + r.button), x, y));
        Input::of(p.tw.world()).scripted()->pointerDown(x, y);
        p.tw.frame();
        EXPECT_EQ(p.face(r.button), std::string(r.look) + ":pressed");
        Input::of(p.tw.world()).scripted()->pointerUp(x, y);
        p.tw.frame();
        EXPECT_EQ(r.key->get(), 0);
        EXPECT_EQ(p.face(r.button), off);
        // The second flip starts from 0, so the key goes 2, 0, 1 and never returns to 2.
        p.click(r.button);
        EXPECT_EQ(r.key->get(), 1);
        EXPECT_EQ(p.face(r.button), on);
    }
}

// The sound controller re-evaluates after each toggle: music off stops the
// menu music, sound off silences everything, vibration changes nothing heard.
TEST(Settings, TogglesActOnTheSoundAtOnce) {
    Prefs::install(nullptr);
    SettingsPanel p;
    ASSERT_TRUE(p.loaded) << p.tw.lastError();
    // Without music playing at the start, the silence expected later would prove nothing.
    ASSERT_TRUE(p.musicPlays());
    p.click("VIBRATE");
    EXPECT_TRUE(p.musicPlays());
    p.click("MUSIC");
    EXPECT_FALSE(p.musicPlays());
    p.click("MUSIC");
    EXPECT_TRUE(p.musicPlays());
    // Music was switched back on just above, so the silence after this click comes from the sound
    // key alone.
    p.click("SFX");
    EXPECT_FALSE(p.musicPlays());
    p.click("SFX");
    EXPECT_TRUE(p.musicPlays());
}

TEST(Settings, BackAndEscapeReturnToTheTitle) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        Prefs::install(nullptr);
        SettingsPanel p;
        ASSERT_TRUE(p.loaded) << p.tw.lastError();
        if (escape) {
            ScriptedInput& in = *Input::of(p.tw.world()).scripted();
            in.keyDown("Escape");
            p.tw.frame();
            in.keyUp("Escape");
            p.tw.frame();
        } else {
            p.click("Back");
            // The button can still be found after its panel is hidden, and it must have dropped
            // its pressed look.
            EXPECT_EQ(p.face("Back"), "title.back");
        }
        EXPECT_FALSE(p.tw.find("/UI/SettingsMenu")->activeSelf());
        EXPECT_TRUE(p.tw.find("/UI/TitleMenu")->activeSelf());
    }
}

// No object named "UICamera": the configured camera stays and picks. With
// neither, the panel ignores the pointer and says so once.
TEST(Settings, WithoutUICameraTheConfiguredCameraStaysAndWithNeitherInputIsIgnored) {
    Prefs::install(nullptr);
    SettingsPanel renamed([](nlohmann::json& s) { renameCamera(s); });
    ASSERT_TRUE(renamed.loaded) << renamed.tw.lastError();
    ASSERT_NE(Settings::Instance.get(), nullptr);
    EXPECT_EQ(Settings::Instance->uiCamera->gameObject().name(), "MenuCamera");
    // The first opening stores 1 for "Sound", so a single click that lands turns it to 0. This
    // shows that picking works through the renamed camera.
    renamed.click("SFX");
    EXPECT_EQ(SavedKeys::Sound.get(), 0);

    Prefs::install(nullptr);
    SettingsPanel neither([](nlohmann::json& s) {
        renameCamera(s);
        // The rename defeats the lookup by name, and erasing the field removes the configured
        // camera, so neither source is left. The field must sit in the panel's first behaviour.
        child(s, "UI", "SettingsMenu")["behaviours"][0].erase("uiCamera");
    });
    ASSERT_TRUE(neither.loaded) << neither.tw.lastError();
    // Counted after loading, so errors logged while the scene opened do not affect the comparison.
    const std::size_t errors = Log::errorCount();
    // Three clicks span six frames yet may add only one error, which shows that the message is not
    // repeated per click or per frame.
    for (int i = 0; i < 3; ++i) {
        ScriptedInput& in = *Input::of(neither.tw.world()).scripted();
        in.pointerDown(270, 480);
        neither.tw.frame();
        in.pointerUp(270, 480);
        neither.tw.frame();
    }
    EXPECT_EQ(Log::errorCount(), errors + 1);
    EXPECT_EQ(SavedKeys::Sound.get(), 1);
}

}  // namespace
