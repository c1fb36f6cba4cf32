// The second settings page, the options' query and the run's key table.
#include "menus/MoreSettings.h"

#include <algorithm>
#include <cmath>

#include "menus/PrefsArrayCodec.h"
#include "menus/SavedKeys.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputControls.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/art/ArtLibrary.h"
#include "platform/render/text/Text3D.h"

using namespace zel;

namespace {
// Indexed by RunAction, so the order must follow that enum. kKeyRows, defaultKeys() and the saved
// key list use the same positions.
constexpr std::string_view kActionNames[] = {"STEER LEFT", "STEER RIGHT", "BRAKE", "NITRO", "PAUSE", "CAMERA"};
constexpr std::string_view kKeyRows[] = {"KeySteerLeft", "KeySteerRight", "KeyBrake",
                                         "KeyNitro",     "KeyPause",      "KeyCamera"};
// Every button the page must have. contentFault() also expects a "Caption" text for each, and
// MouseUp() uses this list to set the normal looks again.
constexpr std::string_view kRows[] = {"LeftHanded",   "InterfaceSize", "ReducedMotion", "ColourSafe",
                                      "KeySteerLeft", "KeySteerRight", "KeyBrake",      "KeyNitro",
                                      "KeyPause",     "KeyCamera",     "DefaultKeys",   "MoreBack"};
// Kept by the menus (Return presses, Escape goes back) and the window (F11
// fullscreen, G screenshot): never a run key.
constexpr std::string_view kReservedKeys[] = {"Return", "Escape", "F11", "G"};
// act() steps through these sizes with its own literals, so a change here needs the same change
// there.
constexpr int kSizes[] = {100, 125, 150};

bool on(const SavedKeys::IntKey& key) { return key.get() != 0; }

// A name findControl() doesn't know gives false before the index is used; a known control of
// another kind, such as a gamepad button, is refused too.
bool isKeyboardKey(std::string_view name) {
    auto id = findControl(name);
    return id && inputControls()[*id].kind == ControlKind::Key;
}

// "Left A" -> {"Left", "A"}; empty when any name is not a keyboard key.
std::vector<std::string> splitKeys(const std::string& entry) {
    // For "Left A" the first pass takes 0 to 4 and the second 5 to 6, where the missing space is
    // replaced by the end of the string. Doubled spaces give an empty piece, which is skipped.
    std::vector<std::string> keys;
    std::size_t at = 0;
    while (at < entry.size()) {
        std::size_t end = entry.find(' ', at);
        if (end == std::string::npos) end = entry.size();
        if (end > at) keys.push_back(entry.substr(at, end - at));
        at = end + 1;
    }
    // One bad name drops the whole entry, so runKeys() falls back to that action's defaults rather
    // than to half a list.
    for (const std::string& k : keys)
        if (!isKeyboardKey(k)) return {};
    return keys;
}

// With " " between, this writes the form splitKeys() reads back; the captions use ", " instead.
std::string joinKeys(const std::vector<std::string>& keys, std::string_view between) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : std::string(between)) + k;
    return out;
}

std::string upper(std::string s) {
    // toupper() is undefined for negative values, so each character is passed as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
}  // namespace

// --- the query -----------------------------------------------------------------------------

bool MoreSettings::leftHanded() { return on(SavedKeys::LeftHanded); }
bool MoreSettings::reducedMotion() { return on(SavedKeys::ReducedMotion); }
bool MoreSettings::colourSafe() { return on(SavedKeys::ColourSafe); }

int MoreSettings::interfaceSize() {
    const int saved = SavedKeys::InterfaceSize.get();
    return std::find(std::begin(kSizes), std::end(kSizes), saved) != std::end(kSizes) ? saved : 100;
}

// Dividing by 100.0 keeps the fraction: 125 gives 1.25, where whole-number division would give 1.
void MoreSettings::applyInterfaceSize(World& world) { world.screen().interfaceScale = interfaceSize() / 100.0; }

const MoreSettings::RunKeys& MoreSettings::defaultKeys() {
    static const RunKeys kDefaults = {
        {{"Left", "A"}, {"Right", "D"}, {"Down", "Space"}, {"Up", "RightControl"}, {"P"}, {"C"}}};
    return kDefaults;
}

MoreSettings::RunKeys MoreSettings::runKeys() {
    // Starts from the defaults and replaces only the entries that can be read. A saved list that
    // is too short leaves the later actions on their defaults, and entries past kActionCount are
    // ignored.
    RunKeys keys = defaultKeys();
    if (!SavedKeys::RunKeys.has()) return keys;
    const std::vector<std::string> saved = PrefsArrayCodec::GetStringArray(SavedKeys::RunKeys.name);
    for (std::size_t i = 0; i < kActionCount && i < saved.size(); ++i)
        if (std::vector<std::string> k = splitKeys(saved[i]); !k.empty()) keys[i] = std::move(k);
    return keys;
}

std::string_view MoreSettings::actionName(RunAction a) { return kActionNames[static_cast<std::size_t>(a)]; }

// --- the page ------------------------------------------------------------------------------

// The second page's row of the menus' variants: the "UICamera" camera, a click
// on every hit, looks set here, the drag test, Escape goes back. No button
// rows: the page sets its rows' looks itself.
MenuPicker::Row MoreSettings::pickerRow() {
    MenuPicker::Options o;
    // The option points at the field itself, so the camera onEnable() puts there later is the one
    // it refers to.
    o.camera = &uiCamera;
    o.cameraField = "uiCamera";
    o.click = MenuPicker::Click::EveryHit;
    o.restore = MenuPicker::Restore::Never;
    o.escape = true;
    o.keyFocus = true;
    o.isDrag = &isDrag;
    o.hit = &hit;
    // With no button rows given, the picker has none to check; contentFault() below checks the
    // page's buttons and textures itself.
    return {std::move(o), {}};
}

void MoreSettings::describe(ClassInfo<MoreSettings>& info) {
    FIELD(info, MoreSettings, uiCamera);
    FIELD(info, MoreSettings, rowTexture);
    FIELD(info, MoreSettings, menuBack);
    FIELD(info, MoreSettings, message);
    STATE(info, MoreSettings, hit);
    STATE(info, MoreSettings, isDrag);
    STATE(info, MoreSettings, waitingFor);
}

// Returns the first fault found, or an empty string when the page is complete.
std::string MoreSettings::contentFault() const {
    if (rowTexture.size() != 2) return "rowTexture: needs two texture names";
    for (const std::string& t : rowTexture)
        if (!ArtLibrary::of(world()).hasTexture(t)) return "rowTexture: no texture named \"" + t + "\"";
    for (std::string_view row : kRows) {
        Transform* t = transform().find(row);
        if (!t || !t->gameObject().get<MeshRenderer>())
            return "children: expected a button named \"" + std::string(row) + "\" with a MeshRenderer";
        if (!transform().find(std::string(row) + "Caption"))
            return "children: expected a text named \"" + std::string(row) + "Caption\"";
    }
    if (!message || !message->get<Text3D>()) return "message: expected an object with a Text3D";
    return {};
}

void MoreSettings::onEnable() {
    picker_->shown();
    if (GameObject* ui = world().findByName("UICamera"))
        if (Camera* cam = ui->get<Camera>()) uiCamera = cam;
    // Drops a wait left over from the last time the page was open, so its first key press isn't
    // taken as a binding.
    waitingFor = -1;
    say("");
    showCaptions();
}

void MoreSettings::onGuiEvent(const GuiEvent& e) { picker_->onGuiEvent(e); }

void MoreSettings::onFrame() {
    fitMessage();
    // While a key is awaited every key is the answer, not a menu move.
    if (waitingFor >= 0) {
        // Returning before update() keeps the pointer, the focus keys and the back action out
        // while a key is awaited; Escape then reaches bind() as a cancel.
        if (picker_->edgesLive()) captureKey();
        return;
    }
    picker_->update([this](Vec3 at) { MouseDown(at); }, [this](Vec3 at) { MouseUp(at); }, [this] { back(); });
}

// Only changes the look of the object hit. The row's action waits for the release.
void MoreSettings::MouseDown(Vec3 pointer) {
    if (GameObject* obj = picker_->press(pointer); obj && rowTexture.size() == 2)
        MenuPicker::showTexture(world(), obj->get<MeshRenderer>(), rowTexture[1]);
}

// Every row goes back to normal first, since the release may be over another row than the press,
// or may end a drag, when release() returns null and nothing acts. act() comes last because it may
// hide the page.
void MoreSettings::MouseUp(Vec3 pointer) {
    if (rowTexture.size() == 2)
        for (std::string_view row : kRows)
            if (Transform* t = transform().find(row))
                MenuPicker::showTexture(world(), t->gameObject().get<MeshRenderer>(), rowTexture[0]);
    if (GameObject* obj = picker_->release(pointer)) act(obj->name());
}

void MoreSettings::act(const std::string& name) {
    auto flip = [](const SavedKeys::IntKey& key) { key.set(key.get() == 0 ? 1 : 0); };
    say("");
    if (name == "LeftHanded") flip(SavedKeys::LeftHanded);
    else if (name == "ReducedMotion") flip(SavedKeys::ReducedMotion);
    else if (name == "ColourSafe") flip(SavedKeys::ColourSafe);
    else if (name == "InterfaceSize") {
        const int now = interfaceSize();
        // Counts from interfaceSize(), so an unknown saved value is treated as 100 and steps to
        // 125.
        const int next = now == 100 ? 125 : now == 125 ? 150 : 100;
        SavedKeys::InterfaceSize.set(next);
        applyInterfaceSize(world());
    } else if (name == "DefaultKeys") {
        // With no saved entry, runKeys() returns the defaults for every action.
        zel::Prefs::deleteKey(SavedKeys::RunKeys.name);
        say("DEFAULT KEYS RESTORED");
    } else if (name == "MoreBack") {
        back();
        return;
    } else {
        for (std::size_t i = 0; i < kActionCount; ++i)
            if (name == kKeyRows[i]) {
                // onFrame() reads this from the next frame on, so the Return release that chose
                // the row isn't also taken as the answer.
                waitingFor = static_cast<int>(i);
                say("PRESS A KEY FOR " + std::string(kActionNames[i]) + " (ESCAPE CANCELS)");
            }
    }
    showCaptions();
}

// A key's release is the answer, so its press and release are both spent here.
void MoreSettings::captureKey() {
    const Input& in = Input::of(world());
    // The loop below looks at keyboard keys only, so the gamepad's cancel needs its own test.
    if (in.keyWentUp("GamepadB")) {
        waitingFor = -1;
        say("");
        return;
    }
    for (const ControlInfo& c : inputControls()) {
        if (c.kind != ControlKind::Key || !in.keyWentUp(c.name)) continue;
        bind(static_cast<RunAction>(waitingFor), c.name);
        // Only one key is taken per frame, the first in the control table. bind() may have set
        // waitingFor to -1, which must not be cast to an action for a second key.
        return;
    }
}

void MoreSettings::bind(RunAction action, std::string_view key) {
    const std::size_t index = static_cast<std::size_t>(action);
    // Tested before the reserved keys, which include Escape; otherwise it would be refused and the
    // wait would go on.
    if (key == "Escape") {
        waitingFor = -1;
        say("");
        return;
    }
    if (std::find(std::begin(kReservedKeys), std::end(kReservedKeys), key) != std::end(kReservedKeys)) {
        // A refusal leaves waitingFor set, so the player can press another key at once.
        say(upper(std::string(key)) + ": KEPT FOR THE MENUS");
        return;
    }
    // Clashes are checked against the keys in effect, defaults included: with nothing saved, Space
    // for NITRO is refused with "SPACE: ALREADY BRAKE".
    RunKeys keys = runKeys();
    for (std::size_t i = 0; i < kActionCount; ++i) {
        if (i == index) continue;
        if (std::find(keys[i].begin(), keys[i].end(), key) != keys[i].end()) {
            say(upper(std::string(key)) + ": ALREADY " + std::string(kActionNames[i]));
            return;
        }
    }
    // The new key replaces the action's whole list. Its own keys aren't a clash, so pressing Space
    // for BRAKE turns "Down Space" into "Space".
    keys[index] = {std::string(key)};
    // All the actions are written, not just the changed one, because an entry's position tells
    // whose it is. The first binding therefore saves the other actions' defaults as well.
    std::vector<std::string> saved;
    for (const auto& k : keys) saved.push_back(joinKeys(k, " "));
    PrefsArrayCodec::SetStringArray(SavedKeys::RunKeys.name, saved);
    waitingFor = -1;
    say(std::string(kActionNames[index]) + " IS NOW " + upper(std::string(key)));
    showCaptions();
}

void MoreSettings::showCaptions() {
    auto onOff = [](bool v) { return std::string(v ? ": ON" : ": OFF"); };
    setCaption("LeftHanded", "LEFT-HANDED" + onOff(leftHanded()));
    setCaption("InterfaceSize", "INTERFACE SIZE: " + std::to_string(interfaceSize()) + "%");
    setCaption("ReducedMotion", "REDUCED MOTION" + onOff(reducedMotion()));
    setCaption("ColourSafe", "COLOUR-SAFE" + onOff(colourSafe()));
    // Read back from the saved keys, so the captions show what the run will use, such as "BRAKE:
    // DOWN, SPACE".
    const RunKeys keys = runKeys();
    for (std::size_t i = 0; i < kActionCount; ++i)
        setCaption(kKeyRows[i], std::string(kActionNames[i]) + ": " + upper(joinKeys(keys[i], ", ")));
    setCaption("DefaultKeys", "DEFAULT KEYS");
    setCaption("MoreBack", "BACK");
}

void MoreSettings::setCaption(std::string_view row, const std::string& caption) {
    if (Transform* t = transform().find(std::string(row) + "Caption"))
        if (Text3D* text = t->gameObject().get<Text3D>()) text->text = caption;
}

void MoreSettings::say(const std::string& line) {
    if (GameObject* m = message.get())
        if (Text3D* text = m->get<Text3D>()) text->text = line;
}

// A long key name makes a long line: the message shrinks to the view's width
// (its anchor scales it with the interface size, the view's shape changes any
// time), back to its own size when it fits.
void MoreSettings::fitMessage() {
    GameObject* m = message.get();
    Camera* cam = uiCamera.get();
    Text3D* text = m ? m->get<Text3D>() : nullptr;
    if (!text || !cam || text->text.empty()) return;
    // Taken once, before any shrinking, so later fits start from the text's own size and not from
    // a reduced one.
    if (messageSize_ <= 0) messageSize_ = text->size;
    const double scale = std::abs(m->transform().lossyScale().x);
    // The box is measured at the current size, so it is converted to the width at the text's own
    // size. Without this a shrunk line would seem to fit and would grow back on the next frame.
    const double width = text->layout().box.size().x / text->size * messageSize_ * scale;
    // orthographicSize is half the view's height, so twice that times the aspect is its width; 4%
    // is left free. With 5 and 0.5 the room is 4.8, and a message 6 wide at size 10 is set to size
    // 8.
    const double room = 2 * cam->orthographicSize * cam->aspect() * 0.96;
    const float fitted = width > room ? static_cast<float>(messageSize_ * room / width) : messageSize_;
    if (fitted != text->size) text->size = fitted;
}

void MoreSettings::back() {
    GameObject* menu = menuBack.get();
    if (!menu) {
        // Hiding this page with nothing to show in its place would leave the player without a
        // panel.
        Log::errorOnce("MoreSettings.menuBack", "MoreSettings: no page to return to; this page stays");
        return;
    }
    menu->setActive(true);
    gameObject().setActive(false);
}
